#include "MDdmMedulon.h"
#include "QXSCampoCalculado.h"
#include "MDuMensagens.h"
#include "MDuTrataErro.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

namespace {

TdmMedulon*& MedulonAtual()
{
  static TdmMedulon* atual = nullptr;
  return atual;
}

TQXSQuery* MedulonConsulta(QObject* Owner, const char* Nome, const QString& SQL, bool Coligada)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  if (Coligada)
    q->BeforeOpen = [q](TDataSet*) {
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    };
  return q;
}

void MedulonCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  CriaCampoCalculado(D, QString::fromLatin1(Nome), Tamanho);
}

QString MedulonStatus(TDataSet* D)
{
  return D->FieldByName(QStringLiteral("STATUS"))->AsString() == u"L" ? QStringLiteral("Liberado") : QString();
}

// The codes of the source company, read before anything is written.
QStringList MedulonCodigos(const QString& SQL, int Coligada)
{
  QStringList r;
  ForEachSQLRecord(SQL, {Coligada}, [&r](TDataSet* D) { r << D->Fields(0)->AsString(); });
  return r;
}

}  // namespace

TdmMedulon* dmMedulon() { return MedulonAtual(); }

TdmMedulon::TdmMedulon(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMedulon"));
  TFab = MedulonConsulta(this, "TFab",
                         QStringLiteral("SELECT * FROM TFAB WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFAB"), true);
  TFab->OnNewRecord = [this](TDataSet* D) { TFabNewRecord(D); };
  TFab->BeforePost = [this](TDataSet* D) { TFabBeforePost(D); };

  TMen = MedulonConsulta(this, "TMen",
                         QStringLiteral("SELECT * FROM TMEN WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODMEN"), true);
  TMen->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  TMen->BeforePost = [this](TDataSet* D) { TMenBeforePost(D); };

  const QString lotes =
      QStringLiteral("SELECT * FROM TLOTEPROCESSO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY IDLOTEPROCESSO");
  TLoteProcBaixaAuto = MedulonConsulta(this, "TLoteProcBaixaAuto", lotes, true);
  MedulonCalculado(TLoteProcBaixaAuto, "STATUSCALC", 10);
  TLoteProcBaixaAuto->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("STATUSCALC"))->SetAsString(MedulonStatus(D));
  };
  tLoteProcRefat = MedulonConsulta(this, "tLoteProcRefat", lotes, true);
  MedulonCalculado(tLoteProcRefat, "OBSERVACAOSTR", 300);
  MedulonCalculado(tLoteProcRefat, "STATUSCALC", 12);
  tLoteProcRefat->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("OBSERVACAOSTR"))
        ->SetAsString(D->FieldByName(QStringLiteral("OBSERVACAO"))->AsString().left(300));
    D->FieldByName(QStringLiteral("STATUSCALC"))->SetAsString(MedulonStatus(D));
  };
  for (TQXSQuery* q : {TLoteProcBaixaAuto, tLoteProcRefat}) {
    q->OnNewRecord = [this](TDataSet* D) { TLoteProcNewRecord(D); };
    q->BeforeDelete = [this](TDataSet* D) { TLoteProcBeforeDelete(D); };
  }

  TCttLog = MedulonConsulta(this, "TCttLog", QStringLiteral("SELECT * FROM TLOGCTT"), false);
  TCttLog->BeforeOpen = [this](TDataSet*) {
    TCttLog->SetFilter(QStringLiteral("CODCOLIGADA = ") + QString::number(CurrentCodColigada()));
    TCttLog->SetFiltered(true);
  };

  TSegm = MedulonConsulta(this, "TSegm", QStringLiteral("SELECT * FROM TSEGMENTO ORDER BY CODSEGM"), false);

  qMotivos =
      MedulonConsulta(this, "qMotivos",
                      QStringLiteral("SELECT * FROM TMOTIVO \nWHERE (CODCOLIGADA = :CODCOLIGADA)\nORDER BY CODMOTIVO"),
                      true);
  qMotivos->SetCachedUpdates(true);
  qMotivos->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  updMotivos = new TUpdateSQL(this);
  updMotivos->setObjectName(QStringLiteral("updMotivos"));
  updMotivos->ModifySQL = QStringList{QStringLiteral(
      "UPDATE TMOTIVO SET DSCMOTIVO = :DSCMOTIVO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODMOTIVO = :OLD_CODMOTIVO")};
  updMotivos->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO TMOTIVO (CODCOLIGADA, CODMOTIVO, DSCMOTIVO) VALUES (:CODCOLIGADA, :CODMOTIVO, :DSCMOTIVO)")};
  updMotivos->DeleteSQL = QStringList{
      QStringLiteral("DELETE FROM TMOTIVO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODMOTIVO = :OLD_CODMOTIVO")};
  qMotivos->SetUpdateObject(updMotivos);
  MedulonAtual() = this;
}

TdmMedulon::~TdmMedulon()
{
  if (MedulonAtual() == this)
    MedulonAtual() = nullptr;
}

void TdmMedulon::TFabNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("COMISSAOPERCENT"))->SetAsFloat(0);
}

void TdmMedulon::TFabBeforePost(TDataSet* D)
{
  TField* cgc = D->FieldByName(QStringLiteral("CGC"));
  if (cgc->AsString().trimmed().isEmpty())
    return;
  const QString digitos = SomenteDigitos(cgc->AsString());
  const bool valido = digitos.size() == 14 ? ValidaCNPJ(digitos) : digitos.size() == 11 && ValidaCPF(digitos);
  if (!valido) {
    MensagemErro(QStringLiteral("Valor inválido de CNPJ/CPF"));
    Abort();
  }
  cgc->SetAsString(FormataCPFCNPJ(digitos));
}

void TdmMedulon::TMenBeforePost(TDataSet* D)
{
  TField* descricao = D->FieldByName(QStringLiteral("DESCRICAO"));
  if (descricao->AsString().isEmpty())
    descricao->SetAsString(D->FieldByName(QStringLiteral("DESCRICAOMEMO"))->AsString().left(15));
}

void TdmMedulon::TLoteProcNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("IDLOTEPROCESSO"))
      ->SetAsInteger(
          QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("T"), QStringLiteral("IDLOTEPROCESSO")));
  D->FieldByName(QStringLiteral("TIPOPROCESSO"))->SetAsString(QStringLiteral("Baixa Est. Giro"));
  D->FieldByName(QStringLiteral("CODUSUARIOINCLUSAO"))->SetAsString(UsuarioAtual.CodUsuario);
}

void TdmMedulon::TLoteProcBeforeDelete(TDataSet* D)
{
  if (!D->FieldByName(QStringLiteral("HORARIOEXECUCAO"))->IsNull()) {
    MensagemErro(QStringLiteral("A baixa do Estoque de Giro já foi executada para este lote.\rImpossível excluir."));
    Abort();
  }
}

// ---------------------------------------------------------------------------
// Copies between companies

void TdmMedulon::IniciaCopia(int Origem, int Destino, bool Sobrescreve, const QString& Arquivo, const QString& Titulo)
{
  FOrigem = Origem;
  FDestino = Destino;
  FSobrescreve = Sobrescreve;
  FErros = 0;
  FLog = std::make_unique<TCustomLog>();
  FLog->WriteStart(Arquivo, Titulo);
}

void TdmMedulon::IniciaCopiaMen(int Origem, int Destino, bool Sobrescreve)
{
  IniciaCopia(Origem, Destino, Sobrescreve, QStringLiteral("CopiaMen.LOG"),
              QStringLiteral("Cópia entre coligadas da tabela de Mensagens."));
}

void TdmMedulon::IniciaCopiaMotivo(int Origem, int Destino, bool Sobrescreve)
{
  IniciaCopia(Origem, Destino, Sobrescreve, QStringLiteral("CopiaMotivo.LOG"),
              QStringLiteral("Cópia entre coligadas da tabela de Motivos."));
}

void TdmMedulon::CopiaMen(const QString& CodMen)
{
  CopiaLinha(QStringLiteral("TMEN"), QStringLiteral("CODMEN"), CodMen);
}

void TdmMedulon::CopiaMotivo(const QString& CodMotivo)
{
  CopiaLinha(QStringLiteral("TMOTIVO"), QStringLiteral("CODMOTIVO"), CodMotivo);
}

// One row of the source company written in the destination in a transaction of its own: a
// key that exists there is updated only with overwrite; any other failure is translated,
// counted and logged.
void TdmMedulon::CopiaLinha(const QString& Tabela, const QString& Chave, const QString& Codigo)
{
  if (!FLog)
    return;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  QStringList colunas;
  QVariantList valores;
  {
    std::unique_ptr<TQXSQuery> origem =
        OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(Tabela, Chave),
                       {FOrigem, Codigo});
    if (origem->IsEmpty())
      return;
    for (int i = 0; i < origem->FieldCount(); ++i) {
      TField* f = origem->Fields(i);
      colunas << f->FieldName;
      valores << (f->FieldName.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) == 0 ? QVariant(FDestino)
                                                                                               : f->Value());
    }
  }
  QStringList marcas, atribuicoes;
  for (int i = 0; i < colunas.size(); ++i) {
    marcas << QStringLiteral(":P%1").arg(i);
    atribuicoes << QStringLiteral("%1 = :P%2").arg(colunas.at(i)).arg(i);
  }
  const QString insere = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(Tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  const QString atualiza = QStringLiteral("UPDATE %1 SET %2 WHERE CODCOLIGADA = :DESTINO AND %3 = :CODIGO")
                               .arg(Tabela, atribuicoes.join(QStringLiteral(", ")), Chave);
  const auto grava = [db](const QString& SQL, const QVariantList& Valores) {
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      ExecSQLCommandDB(db, SQL, Valores);
      if (propria)
        db->Commit();
    } catch (...) {
      if (propria)
        db->Rollback();
      throw;
    }
  };
  const auto falha = [&](const QString& Mensagem) {
    try {
      TrataErroCopia(Codigo, Mensagem, Tabela);
    } catch (const Exception& e) {
      ++FErros;
      const QString texto = e.Message();
      FLog->WriteLine(texto.contains(Codigo) ? texto : QStringLiteral("Registro nº %1: %2").arg(Codigo, texto));
    }
  };
  try {
    grava(insere, valores);
  } catch (const EDBEngineError& e) {
    if (e.ErrorCode() != DbiErr::KeyViol) {
      falha(e.Message());
      return;
    }
    if (!FSobrescreve)
      return;
    try {
      grava(atualiza, valores + QVariantList{FDestino, Codigo});
    } catch (const EDatabaseError& e2) {
      falha(e2.Message());
    }
  } catch (const EDatabaseError& e) {
    falha(e.Message());
  }
}

void TdmMedulon::CopiaTodasMen()
{
  for (const QString& c :
       MedulonCodigos(QStringLiteral("SELECT CODMEN FROM TMEN WHERE CODCOLIGADA = :0 ORDER BY CODMEN"), FOrigem))
    CopiaMen(c);
  FinalizaCopiaMen();
}

void TdmMedulon::CopiaTodosMotivos()
{
  for (const QString& c :
       MedulonCodigos(QStringLiteral("SELECT CODMOTIVO FROM TMOTIVO WHERE CODCOLIGADA = :0 ORDER BY CODMOTIVO"),
                      FOrigem))
    CopiaMotivo(c);
  FinalizaCopiaMotivo();
}

void TdmMedulon::FinalizaCopiaMen()
{
  FinalizaCopia(
      QStringLiteral("Ocorreram erros ao copiar a tabela de Mensagens.\r\nFavor verificar o arquivo CopiaMen.LOG."));
}

void TdmMedulon::FinalizaCopiaMotivo()
{
  FinalizaCopia(
      QStringLiteral("Ocorreram erros ao copiar a tabela de Motivos.\r\nFavor verificar o arquivo CopiaMotivo.LOG."));
}

void TdmMedulon::FinalizaCopia(const QString& Aviso)
{
  if (!FLog)
    return;
  std::unique_ptr<TCustomLog> log = std::move(FLog);
  if (FErros > 0)
    MensagemAviso(Aviso);
  log->WriteEnd(FErros > 0);
}
