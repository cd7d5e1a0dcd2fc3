#include "PEmLookup.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <utility>

TfPEmLookup* fPEmLookup = nullptr;

namespace {

TQXSQuery* LookupConsulta(QObject* Owner, const char* Nome, const char* SQL, const char* Filtro = nullptr)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QString::fromLatin1(SQL));
  if (Filtro) {
    q->SetFilter(QString::fromLatin1(Filtro));
    q->SetFiltered(true);
  }
  return q;
}

// The company parameter takes the current company.
void LookupColigada(TQXSQuery* Q)
{
  if (TParam* p = Q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
    p->SetAsInteger(CurrentCodColigada());
}

// Appends Condicao to the dataset's filter (once) and switches filtering on.
void LookupAcrescentaFiltro(TQXSQuery* Q, const QString& Condicao)
{
  const QString filtro = Q->Filter();
  if (!filtro.contains(Condicao))
    Q->SetFilter(filtro.trimmed().isEmpty() ? Condicao : filtro + QStringLiteral(" AND ") + Condicao);
  Q->SetFiltered(true);
}

TClientDataSet* LookupLista(QObject* Owner, const char* Nome,
                            std::initializer_list<std::pair<QVariant, const char*>> Linhas, bool CodigoTexto)
{
  auto* t = new TClientDataSet(Owner);
  t->setObjectName(QString::fromLatin1(Nome));
  t->FieldDefs()->Add(QStringLiteral("Codigo"), CodigoTexto ? ftString : ftInteger, CodigoTexto ? 1 : 0);
  t->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 40);
  t->CreateDataSet();
  for (const auto& [codigo, descricao] : Linhas) {
    t->Append();
    t->Fields(0)->SetValue(codigo);
    t->Fields(1)->SetAsString(QString::fromUtf8(descricao));
    t->Post();
  }
  t->First();
  return t;
}

}  // namespace

TfPEmLookup::TfPEmLookup(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fPEmLookup"));
  fPEmLookup = this;
  qLookFil = LookupConsulta(this, "qLookFil",
                            "SELECT * FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODFILIAL ASC");
  qLookDep = LookupConsulta(this, "qLookDep",
                            "SELECT * FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND CODFILIAL=:CODFILIAL "
                            "ORDER BY CODDEPARTAMENTO ASC",
                            "ATIVO = 'T'");
  qLookCCu =
      LookupConsulta(this, "qLookCCu",
                     "SELECT * FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODCCUSTO", "ATIVO = 'T'");
  qLookCCuReduz =
      LookupConsulta(this, "qLookCCuReduz",
                     "SELECT * FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODCCUSTO", "ATIVO = 'T'");
  TQXSQuery** tabelas[] = {&qLookTb1, &qLookTb2, &qLookTb3, &qLookTb4, &qLookTb5};
  for (int n = 1; n <= 5; ++n) {
    const QByteArray nome = QStringLiteral("qLookTb%1").arg(n).toLatin1();
    const QByteArray sql = QStringLiteral(
                               "SELECT * FROM FTB%1 (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND ATIVO=1 "
                               "ORDER BY CODTB%1PCN")
                               .arg(n)
                               .toLatin1();
    TQXSQuery* q = LookupConsulta(this, nome.constData(), sql.constData());
    *tabelas[n - 1] = q;
    q->BeforeOpen = [q](TDataSet*) {
      LookupColigada(q);
      if (!ParametrosPecuno()->MostrarTbOpQNPermiteLan)
        LookupAcrescentaFiltro(q, QStringLiteral(" (PERMITELANC = 1 OR PERMITELANC IS NULL) "));
    };
  }
  qLookCxa =
      LookupConsulta(this, "qLookCxa", "SELECT * FROM FCXA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA", "ATIVA = 1");
  qLookCxa->BeforeOpen = [this](TDataSet*) {
    qLookCxa->SetSQLText(ParametrosPecuno()->AceitaCfoGlobal
                             ? QStringLiteral("SELECT * FROM FCXA (NOLOCK) WHERE (CODCOLIGADA=:CODCOLIGADA OR "
                                              "CODCOLIGADA=0)")
                             : QStringLiteral("SELECT * FROM FCXA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA"));
    LookupColigada(qLookCxa);
  };
  qLookTdo = LookupConsulta(this, "qLookTdo",
                            "SELECT * FROM FTDO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA ORDER BY CODTDO ASC");
  qLookMoe = LookupConsulta(this, "qLookMoe", "SELECT * FROM GMOEDA (NOLOCK)");
  qLookIndex = LookupConsulta(this, "qLookIndex", "SELECT * FROM GMOEDA (NOLOCK)");
  qLookColigada = LookupConsulta(this, "qLookColigada", "SELECT * FROM GCOLIGADA (NOLOCK)");
  qBancoGlobal = LookupConsulta(this, "qBancoGlobal", "SELECT * FROM GBANCO (NOLOCK)");
  qLookFormula = LookupConsulta(this, "qLookFormula",
                                "SELECT * FROM GFORMULA (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND APLICACAO='F'");
  qLookFilMutuo =
      LookupConsulta(this, "qLookFilMutuo", "SELECT * FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA");
  qLookIRRF = LookupConsulta(this, "qLookIRRF", "SELECT * FROM FIRRF (NOLOCK)");
  qLookInssPJ = LookupConsulta(this, "qLookInssPJ", "SELECT * FROM TINSS (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA");
  auto* descricaoAux = new TStringField(qLookInssPJ);
  descricaoAux->FieldName = QStringLiteral("DESCRICAOAUX");
  descricaoAux->FieldKind = fkCalculated;
  descricaoAux->Size = 60;
  descricaoAux->SetDataSet(qLookInssPJ);
  qLookInssPJ->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("DESCRICAOAUX"))
        ->SetAsString(D->FieldByName(QStringLiteral("CODIGOINSS"))->AsString() + QStringLiteral(" - ") +
                      D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
  };
  for (TQXSQuery* q : {qLookFil, qLookDep, qLookTdo, qLookFormula, qLookFilMutuo, qLookInssPJ})
    q->BeforeOpen = [q](TDataSet*) { LookupColigada(q); };
  for (TQXSQuery* q : {qLookCCu, qLookCCuReduz})
    q->BeforeOpen = [q](TDataSet*) {
      LookupColigada(q);
      if (!ParametrosPecuno()->VisualizarLookupsTodosCCU)
        LookupAcrescentaFiltro(q, QStringLiteral(" PERMITELANC = 'T' "));
    };
  for (TQXSQuery* q : {qLookDep, qLookCCu, qLookCCuReduz, qLookCxa})
    LookupsFiltradosNaEdicao().Add(q);

  TipoPagRec = LookupLista(this, "TipoPagRec", {{1, "Receber"}, {2, "Pagar  "}}, false);
  TipoContabil =
      LookupLista(this, "TipoContabil",
                  {{0, "Não Contábil  "}, {1, "Contábil      "}, {2, "Baixa Contábil"}, {3, "A Contabilizar"}}, false);
  cdsStatusCNAB = LookupLista(this, "cdsStatusCNAB", {{0, "Não Remetido"}}, false);
  TipodeMovimentoRemessaRetorno =
      LookupLista(this, "TipodeMovimentoRemessaRetorno", {{QString(), "Não Custodiado"}}, true);
}

TfPEmLookup::~TfPEmLookup()
{
  for (TQXSQuery* q : {qLookDep, qLookCCu, qLookCCuReduz, qLookCxa})
    LookupsFiltradosNaEdicao().Remove(q);
  if (fPEmLookup == this)
    fPEmLookup = nullptr;
}

QList<TDataSet*> TfPEmLookup::Lookups() const
{
  return {qLookFil, qLookDep, qLookCCu, qLookTb1,   qLookTb2,     qLookTb3,     qLookTb4,  qLookTb5,
          qLookCxa, qLookTdo, qLookMoe, qLookIndex, qBancoGlobal, qLookFormula, qLookIRRF, qLookCCuReduz};
}

void TfPEmLookup::AbreLookups()
{
  ActivateDataSets({qLookColigada});
  PosicionaColigada(CurrentCodColigada());
  ActivateDataSets(Lookups());
}

void TfPEmLookup::FechaLookups()
{
  PosicionaColigada(CurrentCodColigada());
  DeactivateDataSets({qLookColigada});
  DeactivateDataSets(Lookups());
}

void TfPEmLookup::PosicionaColigada(int Coligada)
{
  if (qLookColigada->Active())
    qLookColigada->Locate(QStringLiteral("CODCOLIGADA"), Coligada);
}
