/*
 * Fills the lookup lists of the accounting event registry and adds rules to its records. The
 * constructor builds the lists from fixed rows plus rows that depend on the parameters, the
 * company's integrations and the running application. The record hooks work with the base class:
 * three defaults are set after the base handler of a new event, and saving an event as inactive
 * can be refused before the base handler of a post. The destructor clears the shared pointer.
 */
#include "MDmEventContExt.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"

TdmEventContExt* dmEventContExt = nullptr;

TdmEventContExt::TdmEventContExt(QObject* Owner) : TdmEventCont(Owner)
{
  SetName(QStringLiteral("dmEventContExt"));
  // These are the seven tables that PreencheListas fills. They are inactive during the fill and
  // active again afterwards, so a table added there belongs in this list too.
  const QList<TDataSet*> listas = {tbDefaultConta,   tbDefaultContaGer, tbTipoLancamento, tbOrigemConta,
                                   tbOrigemContaGer, tbIncidencia,      tbOrigemDiario};
  DeactivateDataSets(listas);
  PreencheListas();
  ActivateDataSets(listas);
}

TdmEventContExt::~TdmEventContExt()
{
  // Only the instance the pointer refers to may clear it; destroying a second instance must leave
  // the pointer to the first intact.
  if (dmEventContExt == this)
    dmEventContExt = nullptr;
}

void TdmEventContExt::PreencheListas()
{
  using TLinhas = QList<QPair<QVariant, QString>>;
  // The parameters may be missing. Each flag then falls back to 0 and each name to an empty
  // string, so the optional rows drop out and the fixed ones still load.
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int usaTab[5] = {par ? par->UsaTabEstoque1() : 0, par ? par->UsaTabEstoque2() : 0,
                         par ? par->UsaTabEstoque3() : 0, par ? par->UsaTabEstoque4() : 0,
                         par ? par->UsaTabEstoque5() : 0};
  const QString nomeTab[5] = {par ? par->NomeTabEstoque1() : QString(), par ? par->NomeTabEstoque2() : QString(),
                              par ? par->NomeTabEstoque3() : QString(), par ? par->NomeTabEstoque4() : QString(),
                              par ? par->NomeTabEstoque5() : QString()};
  TPECXParametros* fin = ParametrosPecuno();
  const bool usaFin[5] = {fin && fin->UsarTabOp1, fin && fin->UsarTabOp2, fin && fin->UsarTabOp3,
                          fin && fin->UsarTabOp4, fin && fin->UsarTabOp5};
  const QString nomeFin[5] = {fin ? fin->NomeTabOp1 : QString(), fin ? fin->NomeTabOp2 : QString(),
                              fin ? fin->NomeTabOp3 : QString(), fin ? fin->NomeTabOp4 : QString(),
                              fin ? fin->NomeTabOp5 : QString()};
  const bool havro = IntegracoesColigada && IntegracoesColigada(CurrentCodColigada()).IntegradoQxHavro;

  TLinhas defaults = {{1, QStringLiteral("Cliente/Fornecedor")},
                      {2, QStringLiteral("Nat. de Operação")},
                      {3, QStringLiteral("Tributo")},
                      {4, QStringLiteral("Filial")},
                      {5, QStringLiteral("Produto")},
                      {49, QStringLiteral("Nat. Orc. Financeira")}};
  if (havro)
    defaults << qMakePair(QVariant(26), QStringLiteral("Grupo de Contas do Produto"));
  defaults << qMakePair(QVariant(12), QStringLiteral("Centro de Custo"))
           << qMakePair(QVariant(6), QStringLiteral("Representante"));
  // Table i takes code 7 + i, so the five tables use 7 to 11: with only the third in use (i = 2),
  // one row with code 9 is added.
  for (int i = 0; i < 5; ++i)
    if (usaTab[i] > 0)
      defaults << qMakePair(QVariant(7 + i), nomeTab[i]);
  // These codes are not consecutive, so they are looked up by position: the second table, at index
  // 1, gets 14. The order must match usaFin and nomeFin.
  const int codFin[5] = {22, 14, 23, 24, 25};
  for (int i = 0; i < 5; ++i)
    if (usaFin[i])
      defaults << qMakePair(QVariant(codFin[i]), nomeFin[i]);
  defaults << qMakePair(QVariant(15), QStringLiteral("Filial Destino/ Origem"))
           << qMakePair(QVariant(33), QStringLiteral("Transportadora"))
           << qMakePair(QVariant(13), QStringLiteral("Departamento"))
           << qMakePair(QVariant(36), QStringLiteral("Meio de Pagamento"));
  PreencheLista(tbDefaultConta, defaults);

  TLinhas defaultsGer = {{5, QStringLiteral("Produto")},
                         {1, QStringLiteral("Cliente/Forn.")},
                         {12, QStringLiteral("Centro de Custo")},
                         {20, QStringLiteral("Contrato")},
                         {13, QStringLiteral("Departamento")}};
  // Each table in use gives two rows here: the third one yields 9 with the product suffix and 29
  // with the plain name.
  for (int i = 0; i < 5; ++i)
    if (usaTab[i] > 0)
      defaultsGer << qMakePair(QVariant(7 + i), nomeTab[i] + QStringLiteral(" (Produto)"))
                  << qMakePair(QVariant(27 + i), nomeTab[i]);
  PreencheLista(tbDefaultContaGer, defaultsGer);

  PreencheLista(tbTipoLancamento, {{1, QStringLiteral("Débito")}, {2, QStringLiteral("Crédito")}});
  PreencheLista(tbOrigemConta, {{1, QStringLiteral("Default tabelas")}, {2, QStringLiteral("Informar conta")}});
  // The rows are handed over in this order, not by code: 4 comes before 3. The country changes
  // only the label of code 4, not the code itself.
  PreencheLista(tbOrigemContaGer,
                {{1, QStringLiteral("Default tabelas")},
                 {2, QStringLiteral("Informar conta")},
                 {4, EhPortugal() ? QStringLiteral("Default Contabilístico") : QStringLiteral("Default Contábil")},
                 {3, QStringLiteral("QX Ratium")},
                 {5, QStringLiteral("Rateio do Centro de Custo (Mov.)")},
                 {7, QStringLiteral("Rateio do Centro de Custo (Item de Mov.)")},
                 {6, QStringLiteral("Rateio do Departamento (Mov.)")},
                 {8, QStringLiteral("Rateio do Departamento (Item de Mov.)")}});
  TLinhas incidencias = {{QStringLiteral("M"), QStringLiteral("Movimento")},
                         {QStringLiteral("I"), QStringLiteral("Item")},
                         {QStringLiteral("P"), QStringLiteral("Pagamento")},
                         {QStringLiteral("R"), QStringLiteral("Rateio C.Custo (Mov.)")},
                         {QStringLiteral("D"), QStringLiteral("Rateio Depto(Mov.)")}};
  // Index 1 is the second optional table of the financial parameters; the row is added only while
  // that table is in use.
  if (usaFin[1])
    incidencias << qMakePair(QVariant(QStringLiteral("L")), QStringLiteral("Lançamento"));
  PreencheLista(tbIncidencia, incidencias);
  TLinhas diario = {{1, QStringLiteral("Informar Diário")}};
  if (CodAplicacao() == u"T")
    diario << qMakePair(QVariant(2), QStringLiteral("Utilizar Tipo Movimento"));
  if (CodAplicacao() == u"F")
    diario << qMakePair(QVariant(3), QStringLiteral("Utilizar Conta/Caixa"));
  PreencheLista(tbOrigemDiario, diario);
}

void TdmEventContExt::qEvcNewRecord(TDataSet* D)
{
  TdmEventCont::qEvcNewRecord(D);
  // Set after the base handler so that these values win over whatever it put in the same fields.
  D->FieldByName(QStringLiteral("USAPERCENTUAL"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("FECHARCOMVALORCONTABIL"))->SetAsInteger(1);
  D->FieldByName(QStringLiteral("CONSISTIRPERCENTUAISDEFAULT"))->SetAsInteger(1);
}

void TdmEventContExt::qEvcBeforePost(TDataSet* D)
{
  // Only an edit is checked; an insert passes. The conditions run left to right, so the database
  // is queried only when the event is being saved as inactive. The exception leaves before the
  // base handler is reached, and the post stops.
  if (D->State() == dsEdit && D->FieldByName(QStringLiteral("INATIVO"))->AsInteger() == 1 &&
      ExistsSQL(QStringLiteral(
                    "SELECT CODEVENTO FROM TTMV (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND CODEVENTO=:EVENTO"),
                {CurrentCodColigada(), D->FieldByName(QStringLiteral("CODEVENTO"))->Value()}))
    throw Exception(QStringLiteral(
        "Não é possível setar Evento Contábil para Inativo.\rEste está sendo Utilizado em Tipos de Movimentos."));
  TdmEventCont::qEvcBeforePost(D);
}
