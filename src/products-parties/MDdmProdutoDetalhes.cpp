// The detail rows of the product under edit and the lookups of its edit form.
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDdmProduto.h"
#include "MDuMensagens.h"
#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCampoCalculado.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "QXSSmartDataSet.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "MDdmTabFat.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"

namespace {

const QString kDetColigada = QStringLiteral("CODCOLIGADA");
const QString kDetIdPrd = QStringLiteral("IDPRD");

TQXSQuery* DetConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

// The statements that write Colunas of Tabela, locating the row by Chave.
TUpdateSQL* DetAtualizacao(QObject* Owner, const QString& Tabela, const QStringList& Colunas, const QStringList& Chave)
{
  auto* u = new TUpdateSQL(Owner);
  ComandosAtualizacao(u, Tabela, Colunas, Chave);
  return u;
}

QStringList Nomes(std::initializer_list<const char*> Lista)
{
  QStringList l;
  for (const char* n : Lista)
    l << QString::fromLatin1(n);
  return l;
}

void DetParametro(TQXSQuery* Q, const QString& Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(Nome))
    p->SetValue(Valor);
}

TField* C(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Puts the product into edit so that its save writes the changed detail with it.
void ProdutoAlterado(TDataSet* Prd)
{
  if (Prd->Active() && Prd->State() == dsBrowse && !Prd->IsEmpty()) {
    Prd->Edit();
    TField* id = Prd->FieldByName(kDetIdPrd);
    id->SetAsInteger(id->AsInteger());
  }
}

[[noreturn]] void ErroDetalhe(const QString& Texto)
{
  MessageDlg(Texto, mtError, {mbOK});
  Abort();
}

TClientDataSet* ListaFixa(QObject* Owner, const char* Nome, const char* Chave, TFieldType TipoChave,
                          const QStringList& Itens)
{
  auto* d = new TClientDataSet(Owner);
  d->setObjectName(QString::fromLatin1(Nome));
  d->FieldDefs()->Add(QString::fromLatin1(Chave), TipoChave, TipoChave == ftString ? 5 : 0);
  d->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 60);
  d->CreateDataSet();
  for (const QString& item : Itens) {
    d->Append();
    d->Fields(0)->SetAsString(item.section(u';', 0, 0));
    d->Fields(1)->SetAsString(item.section(u';', 1));
    d->Post();
  }
  d->First();
  return d;
}

}  // namespace

QString TdmProduto::TipoVendedor(const QVariant& VendeCompra)
{
  if (VendeCompra.isNull() || !VendeCompra.isValid())
    return QString();
  static const char* const tipos[] = {"Vendedor",    "Comprador", "Vendedor e Comprador",
                                      "Programador", "Caixa",     "Gerente"};
  const int v = VendeCompra.toInt();
  return v >= 0 && v <= 5 ? QString::fromUtf8(tipos[v]) : QString();
}

QString TdmProduto::TipoSimilar(int Tipo)
{
  return Tipo == 0 ? QStringLiteral("Similar") : QStringLiteral("Substituto");
}

QString TdmProduto::MensagemErroGravacao(const std::exception& E, bool Vendedores)
{
  QString msg;
  const int codigo = BDEErrorCode(E, msg);
  if (codigo == 9729)
    return Vendedores ? QStringLiteral("Código já existente !")
                      : TextoComMensagemBanco(QStringLiteral("Código já existente !"), msg);
  if (!Vendedores && (codigo == 9733 || codigo == 9734))
    return TextoComMensagemBanco(QStringLiteral("Este produto está sendo utilizado por outra tabela !"), msg);
  if (codigo >= 0)
    return TextoComMensagemBanco(QStringLiteral("Erro durante gravação de registro !"), msg);
  return TextoComMensagemBanco(QStringLiteral("Erro durante gravação de registro !\r\n"), msg);
}

void TdmProduto::AplicaNaFase(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  AplicaAtualizacaoNaFase(D, UpdateKind, FFaseExclusao, UpdateAction);
}

QList<TQXSQuery*> TdmProduto::Detalhes() const
{
  return {qPrdCfo, TPrdHst,     TTrbPrd,    TTrbMun,     TPrdCred,  TPrdDeb,    TPrdRat,        qPRDSimilar,
          qPrdVen, qPrdCfoHist, qCodigoEAN, TPRDFamilia, Estrutura, Componente, qUnidadeMedida, qIRRF};
}

QList<TQXSQuery*> TdmProduto::DetalhesExclusao() const
{
  return {TPrdRat,     TPrdDeb,    TPrdCred,       qPrdCfoHist, qPrdCfo, TTrbPrd,    TPrdHst,    qPrdVen,
          qPRDSimilar, qCodigoEAN, qUnidadeMedida, TPRDFamilia, TTrbMun, qHistorico, qPrdLocInfo};
}

QList<TQXSQuery*> TdmProduto::DetalhesInclusao() const
{
  return {TPrdDeb,     TPrdCred,   TPrdRat,        qPrdCfo,     qPrdCfoHist, TTrbPrd,    TPrdHst,    qPrdVen,
          qPRDSimilar, qCodigoEAN, qUnidadeMedida, TPRDFamilia, TTrbMun,     qHistorico, qPrdLocInfo};
}

void TdmProduto::CriaDetalhes()
{
  // a cached detail of the product: read by company and product, written with it
  auto detalhe = [this](const char* Nome, const QString& SQL, const QString& Tabela, const QStringList& Colunas,
                        const QStringList& Chave) {
    TQXSQuery* q = DetConsulta(this, Nome, SQL);
    q->KeepDefaultFields = true;
    q->SetCachedUpdates(true);
    q->SetUpdateObject(DetAtualizacao(this, Tabela, Colunas, Chave));
    q->BeforeOpen = [this, q](TDataSet*) {
      DetParametro(q, kDetColigada, qPrd->FieldByName(kDetColigada)->AsInteger());
      DetParametro(q, kDetIdPrd, qPrd->FieldByName(kDetIdPrd)->AsInteger());
    };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { AplicaNaFase(D, K, A); };
    q->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      FUltimoErro = MensagemErroGravacao(E, false);
      A = uaAbort;
    };
    q->AfterPost = [this](TDataSet*) { ProdutoAlterado(qPrd); };
    q->AfterDelete = [this](TDataSet*) { ProdutoAlterado(qPrd); };
    return q;
  };
  const QString produto = QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD");

  TTrbPrd = detalhe("TTrbPrd", QStringLiteral("SELECT * FROM TTRBPRD") + produto + QStringLiteral(" ORDER BY CODTRB"),
                    QStringLiteral("TTRBPRD"), Nomes({"CODCOLIGADA", "IDPRD", "CODTRB", "ALIQUOTA"}),
                    Nomes({"CODCOLIGADA", "IDPRD", "CODTRB"}));
  TTrbPrd->BeforeInsert = [this](TDataSet* D) { TTrbPrdBeforeInsert(D); };
  TTrbPrd->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  TTrbPrd->AfterOpen = [](TDataSet* D) {
    C(D, "CODTRB")->Required = true;
    C(D, "ALIQUOTA")->DisplayFormat = QStringLiteral("0.00");
  };
  CriaCampoCalculado(TTrbPrd, QStringLiteral("NOMETRB"), 50);
  TTrbPrd->OnCalcFields = [](TDataSet* D) {
    const QString trb = C(D, "CODTRB")->AsString();
    if (!trb.isEmpty())
      C(D, "NOMETRB")
          ->SetAsString(ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM DTRIBUTO WHERE CODCOLIGADA = "
                                                    ":1 AND CODTRB = :2"),
                                     {C(D, "CODCOLIGADA")->AsInteger(), trb}, QString())
                            .toString());
  };

  TPrdHst = detalhe("TPrdHst",
                    QStringLiteral("SELECT * FROM TPRDHST") + produto + QStringLiteral(" ORDER BY IDREAJUSTEPRECO"),
                    QStringLiteral("TPRDHST"),
                    Nomes({"CODCOLIGADA", "IDPRD", "IDREAJUSTEPRECO", "DATAREAJUSTE", "PRECOREAJUSTE", "VALORANTERIOR",
                           "NOVOVALOR", "CODUSUARIO", "MOTIVOREAJUSTE"}),
                    Nomes({"CODCOLIGADA", "IDPRD", "IDREAJUSTEPRECO"}));
  TPrdHst->AfterOpen = [](TDataSet* D) { C(D, "IDREAJUSTEPRECO")->Required = true; };

  const QStringList colunasConta =
      Nomes({"CODCOLIGADA", "IDPRDCONT", "IDPRD", "TIPO", "CODCOLCONTA", "CODCONTA", "CODFILIAL", "CODDEPARTAMENTO",
             "PERCENTUAL", "CODCCUSTO", "CODHISTP", "CLASSCONTA", "COMPLHISTORICO"});
  for (int tipo : {1, 2}) {
    TQXSQuery* q = detalhe(tipo == 1 ? "TPrdDeb" : "TPrdCred",
                           QStringLiteral("SELECT * FROM TPRDCONT") + produto +
                               QStringLiteral(" AND TIPO = %1 ORDER BY IDPRDCONT").arg(tipo),
                           QStringLiteral("TPRDCONT"), colunasConta, Nomes({"CODCOLIGADA", "IDPRDCONT"}));
    (tipo == 1 ? TPrdDeb : TPrdCred) = q;
    q->AfterOpen = [](TDataSet* D) {
      C(D, "CODCONTA")->Required = true;
      C(D, "IDPRDCONT")->Required = true;
    };
    q->OnNewRecord = [this, tipo](TDataSet* D) { TPrdCredDebNewRecord(D, tipo); };
    q->BeforePost = [](TDataSet* D) { C(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada()); };
    q->BeforeDelete = [this](TDataSet* D) { TPrdCredDebBeforeDelete(D); };
    CriaCampoCalculado(q, QStringLiteral("DESCRICAO"), 80);
    q->OnCalcFields = CalculaDescricaoConta;
  }

  TPrdRat = detalhe("TPrdRat",
                    QStringLiteral("SELECT * FROM TPRDRAT") + produto +
                        QStringLiteral(" ORDER BY IDPRDCONT, CODCOLCONTAGER, CODCONTAGER"),
                    QStringLiteral("TPRDRAT"),
                    Nomes({"CODCOLIGADA", "IDPRDCONT", "IDPRD", "TIPO", "CODCOLCONTA", "CODCONTA", "CODCOLCONTAGER",
                           "CODCONTAGER", "PERCENTUAL"}),
                    Nomes({"CODCOLIGADA", "IDPRDCONT", "CODCOLCONTAGER", "CODCONTAGER"}));
  TPrdRat->AfterOpen = [](TDataSet* D) {
    for (const char* c : {"TIPO", "CODCOLCONTA", "CODCOLCONTAGER", "IDPRDCONT", "CODCONTA", "CODCONTAGER"})
      C(D, c)->Required = true;
  };
  TPrdRat->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  CriaCampoCalculado(TPrdRat, QStringLiteral("REDUZIDO"), 20);
  TPrdRat->OnCalcFields = CalculaReduzidoGerencial;

  qPrdVen = detalhe("qPrdVen",
                    QStringLiteral("SELECT TPRDVEN.*, TVEN.NOME, TVEN.VENDECOMPRA FROM TPRDVEN LEFT JOIN TVEN ON "
                                   "TVEN.CODCOLIGADA = TPRDVEN.CODCOLIGADA AND TVEN.CODVEN = TPRDVEN.CODVEN WHERE "
                                   "TPRDVEN.CODCOLIGADA = :CODCOLIGADA AND TPRDVEN.IDPRD = :IDPRD ORDER BY "
                                   "TPRDVEN.CODVEN"),
                    QStringLiteral("TPRDVEN"), Nomes({"CODCOLIGADA", "IDPRD", "CODVEN", "COMISSAO"}),
                    Nomes({"CODCOLIGADA", "IDPRD", "CODVEN"}));
  qPrdVen->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
    FUltimoErro = MensagemErroGravacao(E, true);
    A = uaAbort;
  };
  qPrdVen->AfterOpen = [this](TDataSet* D) {
    C(D, "CODVEN")->Required = true;
    C(D, "COMISSAO")->DisplayFormat = QStringLiteral("00.00%");
    C(D, "CODVEN")->OnValidate = [this](TField* F) { qPrdVenCODVENValidate(F); };
  };
  qPrdVen->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  CriaCampoCalculado(qPrdVen, QStringLiteral("TIPOVENDEDOR"), 25);
  qPrdVen->OnCalcFields = [](TDataSet* D) {
    TField* v = C(D, "VENDECOMPRA");
    C(D, "TIPOVENDEDOR")->SetAsString(TipoVendedor(v->IsNull() ? QVariant() : QVariant(v->AsInteger())));
  };

  qPRDSimilar = detalhe("qPRDSimilar",
                        QStringLiteral("SELECT TPRDSIMILAR.*, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA FROM TPRDSIMILAR LEFT "
                                       "JOIN TPRD ON TPRD.CODCOLIGADA = TPRDSIMILAR.CODCOLIGADA AND TPRD.IDPRD = "
                                       "TPRDSIMILAR.IDPRDSIMILAR WHERE TPRDSIMILAR.CODCOLIGADA = :CODCOLIGADA AND "
                                       "TPRDSIMILAR.IDPRD = :IDPRD ORDER BY TPRD.CODIGOPRD"),
                        QStringLiteral("TPRDSIMILAR"), Nomes({"CODCOLIGADA", "IDPRD", "IDPRDSIMILAR", "TIPOSIMILAR"}),
                        Nomes({"CODCOLIGADA", "IDPRD", "IDPRDSIMILAR"}));
  qPRDSimilar->AfterOpen = [this](TDataSet* D) {
    C(D, "CODIGOPRD")->OnValidate = [this](TField* F) { qPRDSimilarCODIGOPRDValidate(F); };
  };
  qPRDSimilar->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
    C(D, "TIPOSIMILAR")->SetAsInteger(0);
  };
  qPRDSimilar->BeforePost = [this](TDataSet* D) { qPRDSimilarBeforePost(D); };
  CriaCampoCalculado(qPRDSimilar, QStringLiteral("DESCTIPOSIMILAR"), 15);
  qPRDSimilar->OnCalcFields = [](TDataSet* D) {
    C(D, "DESCTIPOSIMILAR")->SetAsString(TipoSimilar(C(D, "TIPOSIMILAR")->AsInteger()));
  };

  qPrdCfo =
      detalhe("qPrdCfo",
              QStringLiteral(
                  "SELECT TPRDCFO.*, FCFO.NOMEFANTASIA, FCFO.NOME FROM TPRDCFO LEFT JOIN FCFO ON FCFO.CODCOLIGADA = "
                  "TPRDCFO.CODCOLCFO AND FCFO.CODCFO = TPRDCFO.CODCFO WHERE TPRDCFO.CODCOLIGADA = :CODCOLIGADA AND "
                  "TPRDCFO.IDPRD = :IDPRD ORDER BY TPRDCFO.CODCOLCFO, TPRDCFO.CODCFO"),
              QStringLiteral("TPRDCFO"),
              Nomes({"CODCOLIGADA", "IDPRD", "CODCOLCFO", "CODCFO", "CODNOFORN", "PERCENTFORNECIMENTO",
                     "FATOREMBALAGEM", "ATIVO", "VALOR", "DT_VALIDADE", "NUM_CONTRATO", "PATH_IMAGEM",
                     "FORNECPRIORITARIO", "DESCONTO", "CAMPOLIVRE", "CODMOEDAPRECO", "CODIGOIRRF", "DEDUCAOIRRF"}),
              Nomes({"CODCOLIGADA", "IDPRD", "CODCOLCFO", "CODCFO"}));
  qPrdCfo->BeforeOpen = [this](TDataSet*) {
    DetParametro(qPrdCfo, kDetColigada, qPrd->FieldByName(kDetColigada)->AsInteger());
    DetParametro(qPrdCfo, kDetIdPrd, qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  qPrdCfo->AfterOpen = [this](TDataSet* D) { qPrdCfoAfterOpen(D); };
  qPrdCfo->AfterScroll = [this](TDataSet* D) { qPrdCfoAfterScroll(D); };
  qPrdCfo->OnNewRecord = [this](TDataSet* D) { qPrdCfoNewRecord(D); };
  qPrdCfo->BeforeDelete = [this](TDataSet* D) { qPrdCfoBeforeDelete(D); };

  // every price of the product's suppliers; the current supplier's rows are shown
  qPrdCfoHist = detalhe("qPrdCfoHist",
                        QStringLiteral("SELECT * FROM TPRDCFOHIST") + produto +
                            QStringLiteral(" ORDER BY CODCOLCFO, CODCFO, IDHIST"),
                        QStringLiteral("TPRDCFOHIST"),
                        Nomes({"CODCOLIGADA", "IDPRD", "CODCOLCFO", "CODCFO", "IDHIST", "DT_VALIDADE", "VALOR",
                               "NUM_CONTRATO", "DATAATUALIZACAO", "IDMOV"}),
                        Nomes({"CODCOLIGADA", "IDPRD", "CODCOLCFO", "CODCFO", "IDHIST"}));
  qPrdCfoHist->OnFilterRecord = [this](TDataSet* D, bool& Aceita) {
    Aceita = qPrdCfo->Active() && !qPrdCfo->IsEmpty() &&
             C(D, "CODCOLCFO")->AsInteger() == C(qPrdCfo, "CODCOLCFO")->AsInteger() &&
             C(D, "CODCFO")->AsString() == C(qPrdCfo, "CODCFO")->AsString();
  };
  qPrdCfoHist->SetFiltered(true);
  qPrdCfoHist->AfterOpen = [](TDataSet* D) {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    const int casas = par ? par->NumDecValores() : 2;
    C(D, "VALOR")->DisplayFormat = QStringLiteral(",0.") + QString(qMax(casas, 0), u'0');
  };
  qPrdCfoHist->BeforeInsert = [this](TDataSet* D) { qPrdCfoHistBeforeInsert(D); };
  qPrdCfoHist->OnNewRecord = [this](TDataSet* D) { qPrdCfoHistNewRecord(D); };

  qCodigoEAN =
      detalhe("qCodigoEAN",
              QStringLiteral("SELECT * FROM TPRDCODIGO") + produto + QStringLiteral(" AND TIPO=1 ORDER BY DTCADASTRO"),
              QStringLiteral("TPRDCODIGO"),
              Nomes({"CODCOLIGADA", "TIPO", "CODIGO", "IDPRD", "DTCADASTRO", "OBSERVACAO", "CODUND", "PRECOVENDA",
                     "INATIVO"}),
              Nomes({"CODCOLIGADA", "TIPO", "CODIGO"}));
  qCodigoEAN->OnNewRecord = [this](TDataSet* D) { qCodigoEANNewRecord(D); };
  qCodigoEAN->BeforeDelete = [this](TDataSet* D) { qCodigoEANBeforeDelete(D); };

  qUnidadeMedida =
      detalhe("qUnidadeMedida", QStringLiteral("SELECT * FROM TPRDUND") + produto + QStringLiteral(" ORDER BY CODUND"),
              QStringLiteral("TPRDUND"), Nomes({"CODCOLIGADA", "IDPRD", "CODUND"}),
              Nomes({"CODCOLIGADA", "IDPRD", "CODUND"}));
  qUnidadeMedida->AfterOpen = [](TDataSet* D) { C(D, "CODUND")->DisplayLabel = QStringLiteral("Unidade de Venda"); };
  qUnidadeMedida->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
    ProdutoAlterado(qPrd);
  };

  TPRDFamilia = detalhe("TPRDFamilia",
                        QStringLiteral("SELECT TPRDFAMILIA.*, TFAMILIA.CODFAMILIA, TFAMILIA.DESCFAMILIA, "
                                       "TFAMILIA.VENDECOMPRA FROM TPRDFAMILIA LEFT JOIN TFAMILIA ON "
                                       "TFAMILIA.CODCOLIGADA = TPRDFAMILIA.CODCOLIGADA AND TFAMILIA.IDFAMILIA = "
                                       "TPRDFAMILIA.IDFAMILIA WHERE TPRDFAMILIA.CODCOLIGADA = :CODCOLIGADA AND "
                                       "TPRDFAMILIA.IDPRD = :IDPRD ORDER BY TFAMILIA.CODFAMILIA"),
                        QStringLiteral("TPRDFAMILIA"), Nomes({"CODCOLIGADA", "IDPRD", "IDFAMILIA"}),
                        Nomes({"CODCOLIGADA", "IDPRD", "IDFAMILIA"}));
  TPRDFamilia->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };

  TTrbMun = detalhe("TTrbMun",
                    QStringLiteral("SELECT * FROM DTRBMUNICIPIOPRD") + produto +
                        QStringLiteral(" ORDER BY CODETDMUNICIPIO, CODMUNICIPIO, CODTRB"),
                    QStringLiteral("DTRBMUNICIPIOPRD"),
                    Nomes({"CODCOLIGADA", "IDPRD", "CODETDMUNICIPIO", "CODMUNICIPIO", "CODTRB", "ALIQUOTA", "FATORISS",
                           "CODIGOSERVICO"}),
                    Nomes({"CODCOLIGADA", "CODETDMUNICIPIO", "CODMUNICIPIO", "CODTRB", "IDPRD"}));
  TTrbMun->BeforeOpen = [this](TDataSet*) {
    if (!LookMunicipio->Active())
      LookMunicipio->Open();
    DetParametro(TTrbMun, kDetColigada, qPrd->FieldByName(kDetColigada)->AsInteger());
    DetParametro(TTrbMun, kDetIdPrd, qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  TTrbMun->OnNewRecord = [this](TDataSet* D) {
    C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
    C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  };
  CriaCampoCalculado(TTrbMun, QStringLiteral("NOMEMUNICIPIO"), 32);
  TTrbMun->OnCalcFields = [this](TDataSet* D) {
    if (!LookMunicipio->Active())
      return;
    const QVariant nome = LookMunicipio->Lookup(QStringLiteral("CODMUNICIPIO;CODETDMUNICIPIO"),
                                                QVariant(QVariantList{C(D, "CODMUNICIPIO")->AsString(),
                                                                      C(D, "CODETDMUNICIPIO")->AsString()}),
                                                QStringLiteral("NOMEMUNICIPIO"));
    C(D, "NOMEMUNICIPIO")->SetAsString(nome.isNull() ? QString() : nome.toString());
  };

  qIRRF = DetConsulta(this, "qIRRF", QStringLiteral("SELECT * FROM FIRRF ORDER BY CODRECEITA"));
  CriaCampoCalculado(qIRRF, QStringLiteral("DESCRICAOAUX"), 40);
  qIRRF->OnCalcFields = [](TDataSet* D) {
    C(D, "DESCRICAOAUX")
        ->SetAsString(C(D, "CODRECEITA")->AsString() + QStringLiteral(" - ") + C(D, "DESCRICAO")->AsString());
  };

  qPar = DetConsulta(this, "qPar", QStringLiteral("SELECT NUMMAXTRIBPROD FROM ZPAR WHERE CODCOLIGADA = :CODCOLIGADA"));
  qPar->BeforeOpen = [this](TDataSet*) { DetParametro(qPar, kDetColigada, CurrentCodColigada()); };
}

void TdmProduto::CriaConsultas()
{
  auto consulta = [this](const char* Nome, const QString& SQL) {
    TQXSQuery* q = DetConsulta(this, Nome, SQL);
    q->BeforeOpen = [q](TDataSet*) { DetParametro(q, kDetColigada, CurrentCodColigada()); };
    return q;
  };
  LookTFab = consulta("LookTFab", QStringLiteral("SELECT CODCOLIGADA, CODFAB, NOME FROM TFAB WHERE CODCOLIGADA = "
                                                 ":CODCOLIGADA ORDER BY NOME"));
  LookMoeda = consulta("LookMoeda", QStringLiteral("SELECT SIMBOLO, DESCRICAO FROM GMOEDA ORDER BY SIMBOLO"));
  LookUnidade = consulta("LookUnidade", QStringLiteral("SELECT * FROM TUND ORDER BY DESCRICAO"));
  LookUnidadeBase = consulta("LookUnidadeBase", QStringLiteral("SELECT * FROM TUND WHERE CODUNDBASE IS NOT NULL "
                                                               "ORDER BY DESCRICAO"));
  LookCpg = consulta("LookCpg", QStringLiteral("SELECT CODCOLIGADA, CODCPG, NOME, CODCPG || ' - ' || NOME AS "
                                               "CODNOME FROM TCPG WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCPG"));
  for (int n = 1; n <= 5; ++n) {
    TQXSQuery* q = DetConsulta(this, QStringLiteral("LookTTB%1").arg(n).toLatin1().constData(),
                               QStringLiteral("SELECT CODCOLIGADA, CODTB%1FAT, DESCRICAO, CODTB%1FAT || ' - ' || "
                                              "DESCRICAO AS CODDESCRICAO FROM TTB%1 WHERE CODCOLIGADA = :CODCOLIGADA "
                                              "AND CODTB%1FAT LIKE :CODIGO ORDER BY CODTB%1FAT")
                                   .arg(n));
    LookTTB[n - 1] = q;
    q->BeforeOpen = [q, n](TDataSet*) {
      TCacheParItemGerais* par = ParametrosGeraisAtuais();
      QString mascara;
      if (par) {
        const QString mascaras[] = {par->MascTabEstoque1(), par->MascTabEstoque2(), par->MascTabEstoque3(),
                                    par->MascTabEstoque4(), par->MascTabEstoque5()};
        mascara = mascaras[n - 1];
      }
      DetParametro(q, kDetColigada, CurrentCodColigada());
      DetParametro(q, QStringLiteral("CODIGO"), PadraoCodigoTabela(mascara));
    };
  }
  LookTrb = consulta("LookTrb", QStringLiteral("SELECT CODCOLIGADA, CODTRB, DESCRICAO FROM DTRIBUTO WHERE "
                                               "CODCOLIGADA=:CODCOLIGADA AND (INCIDENCIA='P' OR INCIDENCIA='T')"));
  LookChistp = consulta("LookChistp", QStringLiteral("SELECT * FROM CHISTP WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY "
                                                     "CODHISTP"));
  LookCCusto = consulta("LookCCusto", QStringLiteral("SELECT CODCOLIGADA, CODCCUSTO, NOME FROM GCCUSTO WHERE "
                                                     "CODCOLIGADA = :CODCOLIGADA ORDER BY CODCCUSTO"));
  LookFilial = consulta("LookFilial", QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA FROM GFILIAL "
                                                     "WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"));
  LookDepto = DetConsulta(this, "LookDepto",
                          QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME FROM GDEPTO WHERE "
                                         "CODCOLIGADA = :CODCOLIGADA AND CODFILIAL = :CODFILIAL ORDER BY "
                                         "CODDEPARTAMENTO"));
  LookDepto->BeforeOpen = [this](TDataSet*) {
    DetParametro(LookDepto, kDetColigada, CurrentCodColigada());
    DetParametro(LookDepto, QStringLiteral("CODFILIAL"),
                 LookFilial->Active() && !LookFilial->IsEmpty() ? C(LookFilial, "CODFILIAL")->AsInteger() : 0);
  };
  LookFilial->AfterScroll = [this](TDataSet*) {
    LookDepto->Close();
    LookDepto->Open();
  };
  LookNomeFantasia = consulta("LookNomeFantasia",
                              QStringLiteral("SELECT CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME FROM FCFO WHERE "
                                             "CODCOLIGADA = :CODCOLIGADA OR CODCOLIGADA = 0 ORDER BY NOMEFANTASIA"));
  LookMunicipio = DetConsulta(this, "LookMunicipio",
                              QStringLiteral("SELECT CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO FROM GMUNICIPIO "
                                             "ORDER BY CODETDMUNICIPIO, NOMEMUNICIPIO"));

  LookTipoContaPrd = ListaFixa(this, "LookTipoContaPrd", "CODIGO", ftString,
                               {QStringLiteral("P;Conta Plena"), QStringLiteral("T;Conta Trabalho"),
                                QStringLiteral("I;Processo Interno"), QStringLiteral("O;Outros")});
  LookSimNao = ListaFixa(this, "LookSimNao", "CODIGO", ftInteger,
                         {QStringLiteral("0;Não;Falso;Inativo"), QStringLiteral("1;Sim;Verdadeiro;Ativo")});
  LookPrdInativo =
      ListaFixa(this, "LookPrdInativo", "CODIGO", ftInteger, {QStringLiteral("0;Ativo"), QStringLiteral("1;Inativo")});
  LookTipoFaturamentoCnt =
      ListaFixa(this, "LookTipoFaturamentoCnt", "CODIGO", ftInteger,
                {QStringLiteral("0;Não Periódico"), QStringLiteral("1;Periódico"), QStringLiteral("2;Por Medição")});
  LookTipoCalculoCusto = ListaFixa(this, "LookTipoCalculoCusto", "CODIGO", ftInteger, {});
  LookTipoCalculoCustoBeforeOpen();
  LookPrecosPrd = new TClientDataSet(this);
  LookPrecosPrd->setObjectName(QStringLiteral("LookPrecosPrd"));
  LookPrecosPrd->FieldDefs()->Add(QStringLiteral("CODPRECO"), ftInteger);
  LookPrecosPrd->FieldDefs()->Add(QStringLiteral("NOMEPRECO"), ftString, 40);
  LookPrecosPrd->CreateDataSet();
  LookPrecosPrdAfterOpen();
  LookPrdComp = new TClientDataSet(this);
  LookPrdComp->setObjectName(QStringLiteral("LookPrdComp"));
  LookPrdComp->FieldDefs()->Add(kDetIdPrd, ftInteger);
  LookPrdComp->FieldDefs()->Add(QStringLiteral("QTDEUSADA"), ftFloat);
  LookPrdComp->CreateDataSet();
  LookPrdComp->OnNewRecord = [](TDataSet* D) { C(D, "QTDEUSADA")->SetAsFloat(1); };
}

void TdmProduto::LookTipoCalculoCustoBeforeOpen()
{
  const QStringList itens =
      EhPortugal() ? QStringList{QStringLiteral("0;Custo Médio"), QStringLiteral("1;FIFO - First In/ First Out"),
                                 QStringLiteral("2;LIFO - Last In/ Last Out"), QStringLiteral("3;Custo Específico"),
                                 QStringLiteral("4;Custo Padrão")}
                   : QStringList{QStringLiteral("0;Custo Médio"),
                                 QStringLiteral("1;PEPS - Primeiro a entrar/Primeiro a sair"),
                                 QStringLiteral("2;UEPS- Último a entrar/Primeiro a sair"),
                                 QStringLiteral("3;Custo Específico"),
                                 QStringLiteral("4;Custo Padrão"),
                                 QStringLiteral("5;Custo de Aquisição")};
  LookTipoCalculoCusto->DisableControls();
  while (!LookTipoCalculoCusto->IsEmpty())
    LookTipoCalculoCusto->Delete();
  for (const QString& item : itens) {
    LookTipoCalculoCusto->Append();
    LookTipoCalculoCusto->Fields(0)->SetAsString(item.section(u';', 0, 0));
    LookTipoCalculoCusto->Fields(1)->SetAsString(item.section(u';', 1));
    LookTipoCalculoCusto->Post();
  }
  LookTipoCalculoCusto->First();
  LookTipoCalculoCusto->EnableControls();
}

// Only the prices the company named are offered.
void TdmProduto::LookPrecosPrdAfterOpen()
{
  while (!LookPrecosPrd->IsEmpty())
    LookPrecosPrd->Delete();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par)
    return;
  const QString nomes[] = {par->NomeDoPrecoProd1(), par->NomeDoPrecoProd2(), par->NomeDoPrecoProd3(),
                           par->NomeDoPrecoProd4(), par->NomeDoPrecoProd5()};
  for (int i = 0; i < 5; ++i)
    if (!nomes[i].trimmed().isEmpty()) {
      LookPrecosPrd->Append();
      C(LookPrecosPrd, "CODPRECO")->SetAsInteger(i + 1);
      C(LookPrecosPrd, "NOMEPRECO")->SetAsString(nomes[i]);
      LookPrecosPrd->Post();
    }
  LookPrecosPrd->First();
}

void TdmProduto::AbreDetalhes()
{
  for (TQXSQuery* q : {qPrdLocInfo, qHistorico, TPrdCompl})
    if (!q->Active())
      q->Open();
  if (!qPar->Active())
    qPar->Open();
  CarregaComplementos();
  const QList<TQXSQuery*> d = Detalhes();
  ActivateDataSets(QList<TDataSet*>(d.cbegin(), d.cend()));
}

void TdmProduto::FechaDetalhes()
{
  const QList<TQXSQuery*> d = Detalhes();
  DeactivateDataSets(QList<TDataSet*>(d.cbegin(), d.cend()));
}

// Re-reads the open details for the current product; changes not saved are dropped.
void TdmProduto::ReabreDetalhes()
{
  FCfoExcluidos.clear();
  LimpaComplementos();
  QList<TQXSQuery*> todos = Detalhes();
  todos << qPrdLocInfo << qHistorico << TPrdCompl;
  for (TQXSQuery* q : todos)
    if (q->Active() && q != qIRRF) {
      q->DisableControls();
      if (q->CachedUpdates() && q->UpdatesPending())
        q->CancelUpdates();
      q->Close();
      q->Open();
      q->EnableControls();
    }
  CarregaComplementos();
}

void TdmProduto::TTrbPrdBeforeInsert(TDataSet* D)
{
  if (!qPar->Active())
    qPar->Open();
  const int maximo = qPar->IsEmpty() ? 0 : C(qPar, "NUMMAXTRIBPROD")->AsInteger();
  if (maximo > 0 && D->RecordCount() >= maximo)
    Abort();
}

void TdmProduto::TPrdCredDebNewRecord(TDataSet* D, int Tipo)
{
  C(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  C(D, "IDPRDCONT")->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDPRDCONT"), QStringLiteral("T")));
  C(D, "TIPO")->SetAsInteger(Tipo);
}

// An account line goes with its apportionment.
void TdmProduto::TPrdCredDebBeforeDelete(TDataSet* D)
{
  if (!TPrdRat->Active())
    TPrdRat->Open();
  const int linha = C(D, "IDPRDCONT")->AsInteger();
  TPrdRat->DisableControls();
  try {
    TPrdRat->First();
    while (!TPrdRat->Eof()) {
      if (C(TPrdRat, "IDPRDCONT")->AsInteger() == linha)
        TPrdRat->Delete();
      else
        TPrdRat->Next();
    }
  } catch (const Exception&) {
    TPrdRat->EnableControls();
    throw Exception(QStringLiteral("Não foi possível excluir o def. contábil selecionado."));
  }
  TPrdRat->EnableControls();
}

void TdmProduto::qPrdVenCODVENValidate(TField* Sender)
{
  TDataSet* D = Sender->DataSet();
  bool achou = false;
  ForEachSQLRecord(QStringLiteral("SELECT NOME, VENDECOMPRA FROM TVEN WHERE CODCOLIGADA = :CODCOLIGADA AND CODVEN = "
                                  ":CODVEN"),
                   {C(D, "CODCOLIGADA")->AsInteger(), Sender->AsString()}, [&](TDataSet* V) {
                     achou = true;
                     C(D, "NOME")->SetValue(V->Fields(0)->Value());
                     C(D, "VENDECOMPRA")->SetValue(V->Fields(1)->Value());
                   });
  if (!achou)
    throw Exception(QStringLiteral("Código não existe."));
}

void TdmProduto::qPRDSimilarCODIGOPRDValidate(TField* Sender)
{
  TDataSet* D = Sender->DataSet();
  const QString codigo = Sender->AsString();
  if (codigo == qPrd->FieldByName(QStringLiteral("CODIGOPRD"))->AsString())
    throw Exception(QStringLiteral("O código não pode ser o mesmo."));
  bool achou = false;
  ForEachSQLRecord(QStringLiteral("SELECT IDPRD, NOMEFANTASIA, CODIGOPRD FROM TPRD (NOLOCK) WHERE CODCOLIGADA = "
                                  ":CODCOLIGADA AND CODIGOPRD = :CODIGOPRD"),
                   {C(D, "CODCOLIGADA")->AsInteger(), codigo}, [&](TDataSet* P) {
                     // the column may compare without regard to case: the exact code counts
                     if (achou || P->Fields(2)->AsString() != codigo)
                       return;
                     achou = true;
                     C(D, "IDPRDSIMILAR")->SetAsInteger(P->Fields(0)->AsInteger());
                     C(D, "NOMEFANTASIA")->SetValue(P->Fields(1)->Value());
                   });
  if (!achou)
    throw Exception(QStringLiteral("Código não existe."));
}

void TdmProduto::qPRDSimilarBeforePost(TDataSet* D)
{
  if (C(D, "IDPRDSIMILAR")->AsInteger() == 0)
    throw Exception(QStringLiteral("O código do produto similar deve ser preenchido."));
}

void TdmProduto::qPrdCfoAfterOpen(TDataSet* D)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool razao = par && par->CampoDescreveCFO() == QLatin1String("R");
  C(D, "NOMEFANTASIA")->Visible = !razao;
  C(D, "NOME")->Visible = razao;
  const int casas = par ? par->NumDecValores() : 2;
  C(D, "VALOR")->DisplayFormat = QStringLiteral(",0.") + QString(qMax(casas, 0), u'0');
  qPrdCfoAfterScroll(D);
}

void TdmProduto::qPrdCfoAfterScroll(TDataSet* D)
{
  FValorCfoLido = C(D, "VALOR")->AsFloat();
  FValidadeCfoLida = C(D, "DT_VALIDADE")->IsNull() ? QDateTime() : C(D, "DT_VALIDADE")->AsDateTime();
  if (qPrdCfoHist->Active()) {
    qPrdCfoHist->SetFiltered(false);
    qPrdCfoHist->SetFiltered(true);
  }
}

void TdmProduto::qPrdCfoNewRecord(TDataSet* D)
{
  C(D, "ATIVO")->SetAsInteger(1);
  C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
  C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
}

// The supplier's price history goes with it when the product is saved.
void TdmProduto::qPrdCfoBeforeDelete(TDataSet* D)
{
  if (MessageDlg(QStringLiteral("Dados do histórico serão perdidos! Confirma exclusão ?"), mtConfirmation,
                 mbYes | mbNo) != mrYes)
    Abort();
  const QVariantList chave{C(D, "CODCOLIGADA")->AsInteger(), C(D, "IDPRD")->AsInteger(), C(D, "CODCOLCFO")->AsInteger(),
                           C(D, "CODCFO")->AsString()};
  if (qPrdCfoHist->Active()) {
    qPrdCfoHist->DisableControls();
    while (!qPrdCfoHist->IsEmpty())
      qPrdCfoHist->Delete();
    qPrdCfoHist->EnableControls();
  }
  FCfoExcluidos << chave;
}

void TdmProduto::qPrdCfoHistNewRecord(TDataSet* D)
{
  const int colcfo = C(qPrdCfo, "CODCOLCFO")->AsInteger();
  const QString codcfo = C(qPrdCfo, "CODCFO")->AsString();
  C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
  C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  C(D, "CODCOLCFO")->SetAsInteger(colcfo);
  C(D, "CODCFO")->SetAsString(codcfo);
  C(D, "IDHIST")->SetAsInteger(FProximoHist);
  C(D, "DATAATUALIZACAO")->SetAsDateTime(QDateTime::currentDateTime());
}

// The next number of the current supplier's prices: past the saved ones and those typed.
void TdmProduto::qPrdCfoHistBeforeInsert(TDataSet* D)
{
  if (!qPrdCfo->Active() || qPrdCfo->IsEmpty())
    Abort();
  int ultimo =
      ExecSQLValorDB(qPrd->Database(),
                     QStringLiteral("SELECT MAX(IDHIST) FROM TPRDCFOHIST WHERE CODCOLIGADA = :1 AND IDPRD = :2 "
                                    "AND CODCOLCFO = :3 AND CODCFO = :4"),
                     {qPrd->FieldByName(kDetColigada)->AsInteger(), qPrd->FieldByName(kDetIdPrd)->AsInteger(),
                      C(qPrdCfo, "CODCOLCFO")->AsInteger(), C(qPrdCfo, "CODCFO")->AsString()},
                     0)
          .toInt();
  for (int i = 0; i < D->LoadedRecordCount(); ++i) {
    D->SetDisplayRecord(i);
    ultimo = qMax(ultimo, C(D, "IDHIST")->AsInteger());
  }
  D->SetDisplayRecord(-1);
  FProximoHist = ultimo + 1;
}

void TdmProduto::qCodigoEANNewRecord(TDataSet* D)
{
  C(D, "CODCOLIGADA")->SetAsInteger(qPrd->FieldByName(kDetColigada)->AsInteger());
  C(D, "TIPO")->SetAsInteger(1);
  C(D, "CODIGO")->SetAsString(QString());
  C(D, "IDPRD")->SetAsInteger(qPrd->FieldByName(kDetIdPrd)->AsInteger());
  C(D, "DTCADASTRO")->SetAsDateTime(QDateTime::currentDateTime());
  C(D, "OBSERVACAO")->SetAsString(QString());
  C(D, "INATIVO")->SetAsInteger(0);
  ProdutoAlterado(qPrd);
}

void TdmProduto::qCodigoEANBeforeDelete(TDataSet* D)
{
  if (ExistsSQLDB(qPrd->Database(),
                  QStringLiteral("SELECT CODCOLIGADA, VALORCODIGOPRD FROM TITMMOV WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                 "VALORCODIGOPRD=:VALORCODIGOPRD"),
                  {C(D, "CODCOLIGADA")->AsInteger(), C(D, "CODIGO")->AsString()}))
    ErroDetalhe(QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
}

void TdmProduto::LimpaComplementos()
{
  if (FComplementos)
    FComplementos->ClearCommands();
  FCfoComplPendentes.clear();
}

void TdmProduto::CarregaComplementos()
{
  if (FComplementos && TPrdCompl->Active() && FComplementos->CommandCount() == 0)
    FComplementos->Setup(QStringLiteral("TPRDCOMPL"), QStringLiteral("CODCOLIGADA;IDPRD"), QStringLiteral("T"), true,
                         TPrdCompl);
}

namespace {

// The fields and values of a vertical complementary copy.
QList<QPair<QString, QString>> ValoresCompl(TClientDataSet* Linhas)
{
  QList<QPair<QString, QString>> valores;
  TBookmark marca = Linhas->GetBookmark();
  Linhas->DisableControls();
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next())
    valores.append({C(Linhas, "FIELDNAME")->AsString(), C(Linhas, "VALUE")->AsString()});
  if (Linhas->BookmarkValid(marca))
    Linhas->GotoBookmark(marca);
  Linhas->FreeBookmark(marca);
  Linhas->EnableControls();
  return valores;
}

// Writes the typed values into the row of Tabela keyed by Chaves, each converted to its
// column's type; key columns and columns the table lacks are left alone.
void GravaValoresCompl(TDatabase* Db, const QString& Tabela, const QList<QPair<QString, QString>>& Valores,
                       const QStringList& Chaves, const QVariantList& ValoresChave)
{
  std::unique_ptr<TQXSQuery> estrutura =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
  TClientDataSet valores;
  CopiaParaClientDataSet(&valores, estrutura.get(), 0);
  valores.Append();
  QStringList sets;
  QVariantList parametros;
  for (const auto& [campo, texto] : Valores) {
    TField* f = valores.FindField(campo);
    if (!f || Chaves.contains(f->FieldName, Qt::CaseInsensitive))
      continue;
    if (texto.isEmpty())
      f->Clear();
    else
      f->SetText(texto);
    parametros << f->Value();
    sets << QStringLiteral("%1 = :%2").arg(f->FieldName).arg(parametros.size());
  }
  valores.Cancel();
  if (sets.isEmpty())
    return;
  QStringList onde;
  for (int i = 0; i < Chaves.size(); ++i) {
    parametros << ValoresChave.value(i);
    onde << QStringLiteral("%1 = :%2").arg(Chaves.at(i)).arg(parametros.size());
  }
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(Tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))),
                   parametros);
}

}  // namespace

// The complementary fields typed for the product, each converted to its column's type.
void TdmProduto::GravaComplementos(TDatabase* Db, int CodColigada, int IdPrd)
{
  if (!FComplementos || FComplementos->CommandCount() == 0)
    return;
  GravaValoresCompl(Db, QStringLiteral("TPRDCOMPL"), ValoresCompl(FComplementos->DataSet()), {kDetColigada, kDetIdPrd},
                    {CodColigada, IdPrd});
}

// Opens the complementary fields of the current supplier, with the values confirmed for it
// and not saved yet.
void TdmProduto::AbreComplementosCfo()
{
  qPrdCfoCompl->Close();
  qPrdCfoCompl->Open();
  FCfoComplementos->ClearCommands();
  FCfoComplementos->Setup(QStringLiteral("TPRDCFOCOMPL"), QStringLiteral("CODCOLIGADA;IDPRD;CODCOLCFO;CODCFO"),
                          QStringLiteral("T"), true, qPrdCfoCompl);
  if (!qPrdCfo->Active() || qPrdCfo->IsEmpty())
    return;
  const int colcfo = C(qPrdCfo, "CODCOLCFO")->AsInteger();
  const QString codcfo = C(qPrdCfo, "CODCFO")->AsString();
  for (const TComplCfoPendente& p : std::as_const(FCfoComplPendentes)) {
    if (p.CodColCfo != colcfo || p.CodCfo != codcfo)
      continue;
    TClientDataSet* linhas = FCfoComplementos->DataSet();
    linhas->DisableControls();
    for (const auto& [campo, valor] : p.Valores)
      if (linhas->Locate(QStringLiteral("FIELDNAME"), campo)) {
        linhas->Edit();
        C(linhas, "VALUE")->SetAsString(valor);
        linhas->Post();
      }
    linhas->First();
    linhas->EnableControls();
  }
}

// Keeps the complementary values typed for the current supplier until the product is saved.
void TdmProduto::GuardaComplementosCfo()
{
  TClientDataSet* linhas = FCfoComplementos->DataSet();
  if (!linhas->Active())
    return;
  if (linhas->State() == dsEdit || linhas->State() == dsInsert)
    linhas->Post();
  if (FCfoComplementos->CommandCount() == 0 || !qPrdCfo->Active() || qPrdCfo->IsEmpty())
    return;
  TComplCfoPendente novo;
  novo.CodColCfo = C(qPrdCfo, "CODCOLCFO")->AsInteger();
  novo.CodCfo = C(qPrdCfo, "CODCFO")->AsString();
  novo.Valores = ValoresCompl(linhas);
  FCfoComplementos->ClearCommands();
  for (TComplCfoPendente& p : FCfoComplPendentes)
    if (p.CodColCfo == novo.CodColCfo && p.CodCfo == novo.CodCfo) {
      p.Valores = novo.Valores;
      ProdutoAlterado(qPrd);
      return;
    }
  FCfoComplPendentes << novo;
  ProdutoAlterado(qPrd);
}

void TdmProduto::FechaComplementosCfo()
{
  FCfoComplementos->ClearCommands();
  if (TClientDataSet* linhas = FCfoComplementos->DataSet(); linhas->Active() && linhas->State() != dsBrowse)
    linhas->Cancel();
  qPrdCfoCompl->Close();
}

// The suppliers' complementary rows, made when absent; a supplier removed from the product
// takes its values with it.
void TdmProduto::GravaComplementosCfo(TDatabase* Db, int CodColigada, int IdPrd)
{
  for (const TComplCfoPendente& p : std::as_const(FCfoComplPendentes)) {
    const QVariantList chave{CodColigada, IdPrd, p.CodColCfo, p.CodCfo};
    if (!ExistsSQLDB(Db,
                     QStringLiteral("SELECT 1 FROM TPRDCFO WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO = :3 "
                                    "AND CODCFO = :4"),
                     chave))
      continue;
    if (!ExistsSQLDB(Db,
                     QStringLiteral("SELECT 1 FROM TPRDCFOCOMPL WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO "
                                    "= :3 AND CODCFO = :4"),
                     chave))
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "INSERT INTO TPRDCFOCOMPL (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO) VALUES (:1, :2, "
                           ":3, :4)"),
                       chave);
    GravaValoresCompl(Db, QStringLiteral("TPRDCFOCOMPL"), p.Valores,
                      {kDetColigada, kDetIdPrd, QStringLiteral("CODCOLCFO"), QStringLiteral("CODCFO")}, chave);
  }
}
