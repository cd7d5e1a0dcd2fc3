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

bool TranspEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

int TranspParametro(const char* Coluna, int CodColigada)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM zPAR(NOLOCK) WHERE CODCOLIGADA=:A").arg(QLatin1String(Coluna)),
                        {CodColigada});
  return q->Eof() ? 0 : q->Fields(0)->AsInteger();
}

}  // namespace

TQXSQuery* ConsultaCadastro(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  return q;
}

void ReabreConsulta(TQXSQuery* Q)
{
  if (Q->Active()) {
    Q->Close();
    Q->Open();
  }
}

void ParametrosDependente(TQXSQuery* Q, TDataSet* Cadastro, const QString& Coluna, bool VazioNaInclusao)
{
  const bool tem = Cadastro->Active() && !Cadastro->IsEmpty() && !(VazioNaInclusao && Cadastro->State() == dsInsert);
  Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  Q->ParamByName(Coluna)->SetAsString(tem ? Cadastro->FieldByName(Coluna)->AsString() : QString());
}

TQXSQuery* ConsultaDependente(QObject* Owner, const char* Nome, const QString& Tabela, TDataSet* Cadastro,
                              const QString& Coluna, bool VazioNaInclusao, const QString& Ordem)
{
  QString sql = QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2").arg(Tabela, Coluna);
  if (!Ordem.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + Ordem;
  TQXSQuery* q = ConsultaCadastro(Owner, Nome, sql);
  q->BeforeOpen = [q, Cadastro, Coluna, VazioNaInclusao](TDataSet*) {
    ParametrosDependente(q, Cadastro, Coluna, VazioNaInclusao);
  };
  q->OnNewRecord = [Cadastro, Coluna](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(Coluna)->SetAsString(Cadastro->FieldByName(Coluna)->AsString());
  };
  return q;
}

void PreencheComplPadrao(TDataSet* Compl, const QString& Tabela)
{
  ForEachSQLRecord(QStringLiteral(
                       "SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND TABDADOS = :2"),
                   {CurrentCodColigada(), Tabela}, [Compl](TDataSet* Def) {
                     const QString valor = Def->Fields(1)->AsString();
                     if (TField* f = Compl->FindField(Def->Fields(0)->AsString().trimmed()); f && !valor.isEmpty())
                       f->SetAsString(valor);
                   });
}

void GaranteComplPadrao(TQXSQuery* Compl, const QString& Tabela)
{
  ReabreConsulta(Compl);
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GDEFCOMPL WHERE CODCOLIGADA=:CODCOLIGADA AND TABDADOS=:TAB"),
                 {CurrentCodColigada(), Tabela}))
    return;
  if (!Compl->Active())
    Compl->Open();
  if (!Compl->IsEmpty())
    return;
  Compl->Insert();
  PreencheComplPadrao(Compl, Tabela);
  Compl->Post();
}

bool ExcluiDependentes(TDatabase* Db, const QStringList& Dependentes, const QString& Coluna, int Coligada,
                       const QString& Codigo, const QString& Mensagem)
{
  const bool propria = !Db->InTransaction();
  if (propria)
    Db->StartTransaction();
  try {
    // tables and column come from the registries, never from the user
    for (const QString& t : Dependentes)
      ExecSQLCommandDB(Db,
                       QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :CODIGO").arg(t, Coluna),
                       {Coligada, Codigo});
  } catch (const EDatabaseError& e) {
    if (Db->InTransaction())
      Db->Rollback();
    throw Exception(QStringLiteral("%1\r%2").arg(Mensagem, e.Message()));
  }
  return propria;
}

TLinksContabeis CriaLinksContabeis(QObject* Owner, TQXSQuery* Cadastro, const QString& Coluna, const QString& TabCont,
                                   const QString& TabRat, const QString& ColunaTipo, const QString& ColunaId,
                                   const QStringList& Nomes)
{
  // tables and columns come from the registries, never from the user
  TLinksContabeis l;
  l.Rat = ConsultaCadastro(
      Owner, Nomes.at(2).toLatin1().constData(),
      QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2").arg(TabRat, Coluna));
  TQXSQuery* rat = l.Rat;
  CriaCampoCalculado(rat, QStringLiteral("REDUZIDO"), 10);
  rat->BeforeOpen = [rat, Cadastro, Coluna](TDataSet*) { ParametrosDependente(rat, Cadastro, Coluna); };
  rat->BeforePost = [Cadastro, Coluna](TDataSet* D) {
    D->FieldByName(Coluna)->SetAsString(Cadastro->FieldByName(Coluna)->AsString());
  };
  rat->OnCalcFields = CalculaReduzidoGerencial;
  for (int tipo : {1, 2}) {
    TQXSQuery* q =
        ConsultaCadastro(Owner, Nomes.at(tipo - 1).toLatin1().constData(),
                         QStringLiteral(
                             "SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2 AND %3 = %4 ORDER BY %5")
                             .arg(TabCont, Coluna, ColunaTipo)
                             .arg(tipo)
                             .arg(ColunaId));
    (tipo == 1 ? l.Deb : l.Cred) = q;
    q->Tag = tipo;
    CriaCampoCalculado(q, QStringLiteral("DESCRICAO"), 40);
    q->BeforeOpen = [q, Cadastro, Coluna](TDataSet*) { ParametrosDependente(q, Cadastro, Coluna); };
    q->OnNewRecord = [Cadastro, Coluna, ColunaTipo, ColunaId, tipo](TDataSet* D) {
      D->FieldByName(Coluna)->SetAsString(Cadastro->FieldByName(Coluna)->AsString());
      D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
      D->FieldByName(ColunaTipo)->SetAsInteger(tipo);
      D->FieldByName(ColunaId)->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), ColunaId));
    };
    q->BeforeDelete = [Cadastro, rat, TabRat, ColunaId](TDataSet* D) {
      ExecSQLCommandDB(
          Cadastro->Database(),
          QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND %2 = :%2").arg(TabRat, ColunaId),
          {CurrentCodColigada(), D->FieldByName(ColunaId)->AsInteger()});
      ReabreConsulta(rat);
    };
    q->OnCalcFields = CalculaDescricaoConta;
  }
  return l;
}

void LigaFimExclusao(TQXSQuery* Cadastro, bool* Propria, std::function<void()> Depois)
{
  Cadastro->AfterDelete = [Cadastro, Propria, Depois](TDataSet*) {
    TDatabase* db = Cadastro->Database();
    if (*Propria && db->InTransaction())
      db->Commit();
    *Propria = false;
    Depois();
  };
  Cadastro->OnDeleteError = [Cadastro, Propria](TDataSet*, EDatabaseError&, TDataAction& Action) {
    TDatabase* db = Cadastro->Database();
    if (*Propria && db->InTransaction())
      db->Rollback();
    *Propria = false;
    Action = daFail;
  };
}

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
  TTra = ConsultaCadastro(this, "TTra",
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
  LigaFimExclusao(TTra, &FExcluindo, [this] { TTraAfterScroll(); });
  TTra->AfterScroll = [this](TDataSet*) { TTraAfterScroll(); };

  TTraCompl = ConsultaDependente(this, "TTraCompl", QStringLiteral("TTRACOMPL"), TTra, QStringLiteral("CODTRA"));

  const TLinksContabeis links =
      CriaLinksContabeis(this, TTra, QStringLiteral("CODTRA"), QStringLiteral("TTRACONT"), QStringLiteral("TTRARAT"),
                         QStringLiteral("DEBOUCRED"), QStringLiteral("IDTRACONT"),
                         {QStringLiteral("qTraDeb"), QStringLiteral("qTraCred"), QStringLiteral("qTraRat")});
  qTraDeb = links.Deb;
  qTraCred = links.Cred;
  qTraRat = links.Rat;
  for (TQXSQuery* q : {qTraDeb, qTraCred}) {
    CriaCampoCalculado(q, QStringLiteral("LOOKCODCCUSTO"), 40);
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

void TdmTransp::TTraAfterScroll()
{
  if (TTra->State() == dsInsert)
    return;
  for (TQXSQuery* q : {TTraCompl, qTraDeb, qTraCred, qTraRat})
    ReabreConsulta(q);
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

void TdmTransp::TTraAfterPost(TDataSet*) { GaranteComplPadrao(TTraCompl, QStringLiteral("TTRACOMPL")); }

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
  FExcluindo = ExcluiDependentes(TTra->Database(),
                                 {QStringLiteral("TTRACOMPL"), QStringLiteral("TTRARAT"), QStringLiteral("TTRACONT")},
                                 QStringLiteral("CODTRA"), coligada, codigo,
                                 QStringLiteral("Não foi possível excluir a transportadora selecionada."));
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
