#include "MDdmTransp.h"
#include "MDdmTabFat.h"
#include "MDContabParam.h"
#include "MDuMensagens.h"
#include "MDuTrataErro.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSCampoCalculado.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"

TdmTransp* dmTransp = nullptr;

namespace {

TQXSQuery* TranspConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

bool TranspEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

int TranspParametro(const char* Coluna, int CodColigada)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM zPAR(NOLOCK) WHERE CODCOLIGADA=:A").arg(QLatin1String(Coluna)),
                        {CodColigada});
  return q->Eof() ? 0 : q->Fields(0)->AsInteger();
}

}  // namespace

bool NIFValido(const QString& Texto)
{
  const QString d = SomenteDigitos(Texto);
  return d.size() == 9 && DigitoNIF(d.left(8)) == d.at(8);
}

bool ConfereCGCPais(TDataSet* D)
{
  TField* cgc = D->FieldByName(QStringLiteral("CGC"));
  if (cgc->IsNull() || cgc->AsString().trimmed().isEmpty())
    return false;
  const QString pais = D->FindField(QStringLiteral("PAIS"))
                           ? D->FieldByName(QStringLiteral("PAIS"))->AsString().trimmed().toUpper()
                           : QString();
  bool portugues = false, brasileiro = false;
  if (!pais.isEmpty()) {
    brasileiro = pais == QLatin1String("BRASIL");
    portugues = pais == QLatin1String("PORTUGAL");
  } else if (EhPortugal()) {
    portugues = true;
  } else {
    brasileiro = true;
  }
  if (portugues && !NIFValido(cgc->AsString())) {
    MensagemErro(QStringLiteral("Valor inválido de CNPJ/CPF"));
    Abort();
  }
  if (brasileiro) {
    const QString digitos = SomenteDigitos(cgc->AsString());
    const bool valido = digitos.size() == 11 ? ValidaCPF(digitos) : digitos.size() == 14 && ValidaCNPJ(digitos);
    if (!valido) {
      MensagemErro(QStringLiteral("Valor inválido de CNPJ/CPF"));
      Abort();
    }
    cgc->SetAsString(FormataCPFCNPJ(digitos));
  }
  return brasileiro && pais.isEmpty();
}

bool CopiaRegistroColigada(TDatabase* Db, const QString& Tabela, const QString& Coluna, const QString& Codigo, int De,
                           int Para, bool Sobrescreve)
{
  QStringList colunas;
  QVariantList valores;
  {
    auto origem =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(Tabela, Coluna),
                       {De, Codigo});
    if (origem->IsEmpty())
      return false;
    for (int i = 0; i < origem->FieldCount(); ++i) {
      TField* f = origem->Fields(i);
      colunas << f->FieldName;
      valores << (f->FieldName.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) == 0 ? QVariant(Para)
                                                                                               : f->Value());
    }
  }
  const bool existe =
      !OpenSQLQueryDB(Db, QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(Tabela, Coluna),
                      {Para, Codigo})
           ->IsEmpty();
  if (existe && !Sobrescreve)
    return false;
  QStringList marcas, atribuicoes;
  for (int i = 0; i < colunas.size(); ++i) {
    marcas << QStringLiteral(":P%1").arg(i);
    atribuicoes << QStringLiteral("%1 = :P%2").arg(colunas.at(i)).arg(i);
  }
  if (existe)
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE %1 SET %2 WHERE CODCOLIGADA = :PARA AND %3 = :CODIGO")
                         .arg(Tabela, atribuicoes.join(QStringLiteral(", ")), Coluna),
                     valores + QVariantList{Para, Codigo});
  else
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     valores);
  return true;
}

TdmTransp::TdmTransp(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTransp"));
  dmTransp = this;
  TTra = TranspConsulta(this, "TTra",
                        QStringLiteral("SELECT * FROM TTRA WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTRA"));
  TTra->BeforeOpen = [this](TDataSet*) {
    TTra->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  TTra->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    D->FieldByName(QStringLiteral("CODTRA"))->Required = true;
    D->FieldByName(QStringLiteral("NOME"))->Required = true;
  };
  TTra->OnNewRecord = [this](TDataSet* D) { TTraNewRecord(D); };
  TTra->BeforePost = [this](TDataSet* D) { TTraBeforePost(D); };
  TTra->AfterPost = [this](TDataSet* D) { TTraAfterPost(D); };
  TTra->BeforeDelete = [this](TDataSet* D) { TTraBeforeDelete(D); };
  TTra->AfterDelete = [this](TDataSet*) {
    FExcluindo = false;
    TDatabase* db = TTra->Database();
    if (db->InTransaction())
      db->Commit();
    TTraAfterScroll();
  };
  TTra->OnDeleteError = [this](TDataSet*, EDatabaseError&, TDataAction& Action) {
    TDatabase* db = TTra->Database();
    if (FExcluindo && db->InTransaction())
      db->Rollback();
    FExcluindo = false;
    Action = daFail;
  };
  TTra->AfterScroll = [this](TDataSet*) { TTraAfterScroll(); };

  TTraCompl =
      TranspConsulta(this, "TTraCompl",
                     QStringLiteral("SELECT * FROM TTRACOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND CODTRA = :CODTRA"));
  TTraCompl->BeforeOpen = [this](TDataSet*) { ParametrosLinhas(TTraCompl); };
  TTraCompl->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODTRA"))->SetAsString(TTra->FieldByName(QStringLiteral("CODTRA"))->AsString());
  };

  for (int tipo : {1, 2}) {
    TQXSQuery* q = TranspConsulta(this, tipo == 1 ? "qTraDeb" : "qTraCred",
                                  QStringLiteral("SELECT * FROM TTRACONT WHERE CODCOLIGADA=:CODCOLIGADA AND CODTRA "
                                                 "=:CODTRA AND DEBOUCRED = %1 ORDER BY IDTRACONT")
                                      .arg(tipo));
    q->Tag = tipo;
    (tipo == 1 ? qTraDeb : qTraCred) = q;
    CriaCampoCalculado(q, QStringLiteral("DESCRICAO"), 40);
    CriaCampoCalculado(q, QStringLiteral("LOOKCODCCUSTO"), 40);
    q->BeforeOpen = [this, q](TDataSet*) { ParametrosLinhas(q); };
    q->OnNewRecord = [this, tipo](TDataSet* D) { LinkNewRecord(D, tipo); };
    q->BeforeDelete = [this](TDataSet* D) { LinkBeforeDelete(D); };
    q->OnCalcFields = [](TDataSet* D) {
      CalculaDescricaoConta(D);
      const QString ccusto = D->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
      if (!ccusto.isEmpty()) {
        auto c = OpenSQLQuery(QStringLiteral("SELECT NOME FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                              {CurrentCodColigada(), ccusto});
        if (!c->Eof())
          D->FieldByName(QStringLiteral("LOOKCODCCUSTO"))->SetAsString(c->Fields(0)->AsString());
      }
    };
  }
  qTraRat =
      TranspConsulta(this, "qTraRat",
                     QStringLiteral("select * from TTRARAT where CODCOLIGADA = :CODCOLIGADA and CODTRA = :CODTRA"));
  CriaCampoCalculado(qTraRat, QStringLiteral("REDUZIDO"), 10);
  qTraRat->BeforeOpen = [this](TDataSet*) { ParametrosLinhas(qTraRat); };
  qTraRat->BeforePost = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODTRA"))->SetAsString(TTra->FieldByName(QStringLiteral("CODTRA"))->AsString());
  };
  qTraRat->OnCalcFields = CalculaReduzidoGerencial;
}

TdmTransp::~TdmTransp()
{
  if (dmTransp == this)
    dmTransp = nullptr;
}

void TdmTransp::Abre()
{
  if (!TTra->Active())
    TTra->Open();
}

void TdmTransp::ParametrosLinhas(TQXSQuery* Q)
{
  const bool tem = TTra->Active() && !TTra->IsEmpty();
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(QStringLiteral("CODTRA"))
      ->SetAsString(tem ? TTra->FieldByName(QStringLiteral("CODTRA"))->AsString() : QString());
}

void TdmTransp::Reabre(TQXSQuery* Q)
{
  if (Q->Active()) {
    Q->Close();
    Q->Open();
  }
}

void TdmTransp::TTraAfterScroll()
{
  if (TTra->State() == dsInsert)
    return;
  for (TQXSQuery* q : {TTraCompl, qTraDeb, qTraCred, qTraRat})
    Reabre(q);
}

QString TdmTransp::ProximoCodigo(int CodColigada)
{
  if (TranspParametro("USARCODTRANSPPAUTO", CodColigada) != 1)
    return QString();
  const int tamanho = TranspParametro("len(MASCARATRANSP)", CodColigada);
  const int valor = QXSAutoInc()->NextValueFor(CodColigada, QStringLiteral("T"), QStringLiteral("IDTRA"));
  return QString::number(valor).rightJustified(tamanho, u'0');
}

void TdmTransp::TTraNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("INATIVO"))->SetAsInteger(0);
  const QString codigo = ProximoCodigo(CurrentCodColigada());
  if (!codigo.isEmpty())
    D->FieldByName(QStringLiteral("CODTRA"))->SetAsString(codigo);
}

void TdmTransp::TTraBeforePost(TDataSet* D)
{
  TField* codigo = D->FieldByName(QStringLiteral("CODTRA"));
  if (codigo->AsString() != codigo->AsString().trimmed())
    codigo->SetAsString(codigo->AsString().trimmed());
  if (!ConfereCGCPais(D))
    return;
  auto q = OpenSQLQuery(QStringLiteral("Select 1 From TTRA (NOLOCK)  Where Codcoligada=:1 and CGC=:2 and codtra <> :3"),
                        {CurrentCodColigada(), D->FieldByName(QStringLiteral("CGC"))->AsString(), codigo->AsString()});
  if (!q->Eof() && ConfirmaMensagem(QStringLiteral("CNPJ já existe. Confirma?")) != mrYes)
    Abort();
}

void TdmTransp::TTraAfterPost(TDataSet*)
{
  ParametrosLinhas(TTraCompl);
  Reabre(TTraCompl);
  auto def = OpenSQLQuery(QStringLiteral("SELECT 1 FROM GDEFCOMPL WHERE CODCOLIGADA=:CODCOLIGADA AND TABDADOS=:TAB"),
                          {CurrentCodColigada(), QStringLiteral("TTRACOMPL")});
  if (def->Eof())
    return;
  if (!TTraCompl->Active())
    TTraCompl->Open();
  if (!TTraCompl->IsEmpty())
    return;
  TTraCompl->Insert();
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                  "TABDADOS = 'TTRACOMPL'"),
                   {CurrentCodColigada()}, [this](TDataSet* D) {
                     const QString valor = D->Fields(1)->AsString();
                     if (TField* f = TTraCompl->FindField(D->Fields(0)->AsString().trimmed()); f && !valor.isEmpty())
                       f->SetAsString(valor);
                   });
  TTraCompl->Post();
}

void TdmTransp::TTraBeforeDelete(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODTRA"))->AsString();
  const int coligada = CurrentCodColigada();
  auto q = OpenSQLQuery(QStringLiteral("SELECT COUNT(*) QTDE FROM TMOV WHERE CODCOLIGADA = :P1 AND(CODTRA = :P2 OR "
                                       "CODTRA2 = :P3)"),
                        {coligada, codigo, codigo});
  if (!q->Eof() && q->Fields(0)->AsInteger() > 0) {
    MensagemErro(QStringLiteral("Exclusão inválida, está sendo referenciado no movimento."));
    Abort();
  }
  for (TQXSQuery* l : {TTraCompl, qTraDeb, qTraCred, qTraRat})
    if (TranspEditando(l))
      l->Cancel();
  TDatabase* db = TTra->Database();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    for (const char* t : {"TTRACOMPL", "TTRARAT", "TTRACONT"})
      ExecSQLCommandDB(
          db,
          QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :CodColigada AND CODTRA = :CodTTra").arg(QLatin1String(t)),
          {coligada, codigo});
  } catch (const EDatabaseError& e) {
    if (db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Não foi possível excluir a transportadora selecionada.\r%1").arg(e.Message()));
  }
  FExcluindo = propria;
}

void TdmTransp::LinkNewRecord(TDataSet* D, int Tipo)
{
  D->FieldByName(QStringLiteral("CODTRA"))->SetAsString(TTra->FieldByName(QStringLiteral("CODTRA"))->AsString());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("DEBOUCRED"))->SetAsInteger(Tipo);
  D->FieldByName(QStringLiteral("IDTRACONT"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDTRACONT")));
}

void TdmTransp::LinkBeforeDelete(TDataSet* D)
{
  ExecSQLCommandDB(TTra->Database(),
                   QStringLiteral("delete from TTRARAT  where CODCOLIGADA = :CODCOLIGADA and  IDTRACONT = :IDTRACONT "),
                   {CurrentCodColigada(), D->FieldByName(QStringLiteral("IDTRACONT"))->AsInteger()});
  Reabre(qTraRat);
}

void TdmTransp::PostCompl()
{
  if (TTraCompl->Active() && TranspEditando(TTraCompl))
    TTraCompl->Post();
}

int TdmTransp::CopiaTransportadoras(int Para, bool Todos, bool Sobrescreve)
{
  Abre();
  return CopiaCodigosColigada(TTra, QStringLiteral("TTRA"), QStringLiteral("CODTRA"), Para, Todos, Sobrescreve);
}

int CopiaCodigosColigada(TQXSQuery* Atual, const QString& Tabela, const QString& Coluna, int Para, bool Todos,
                         bool Sobrescreve)
{
  const int de = CurrentCodColigada();
  QStringList codigos;
  if (Todos) {
    // table and column come from the registries, never from the user
    ForEachSQLRecord(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :1 ORDER BY %1").arg(Coluna, Tabela), {de},
                     [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  } else if (!Atual->IsEmpty()) {
    codigos << Atual->FieldByName(Coluna)->AsString();
  }
  TDatabase* db = Atual->Database();
  int falhas = 0;
  for (const QString& c : codigos) {
    try {
      db->StartTransaction();
      try {
        CopiaRegistroColigada(db, Tabela, Coluna, c, de, Para, Sobrescreve);
        db->Commit();
      } catch (const EDatabaseError& e) {
        if (db->InTransaction())
          db->Rollback();
        TrataErroCopia(c, e.Message(), Tabela);
      }
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      ++falhas;
      MensagemErro(e.Message());
    }
  }
  return falhas;
}
