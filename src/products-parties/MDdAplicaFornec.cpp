/*
 * Shows a dialog that applies a customer/supplier to a whole group of products, or removes it from
 * them. The group is the products with a chosen value in one of five classification columns, and
 * the general parameters say which one. The choices live in a single in-memory row, cdsAplica, to
 * which both combo boxes are bound. Either action first passes through Confirma, which posts and
 * checks that row and names the column, and then calls the classification service.
 * AplicaCfoProdutos is the entry point and refuses to open the dialog when no column is
 * configured.
 */
#include "MDdAplicaFornec.h"
#include "MDPrdCfoClassif.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Answers 1 to 5, or 0 for "not configured", which also covers missing parameters and numbers out
// of range: 7 gives 0.
int TabelaAgrupaProdutos()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int n = par ? par->TabClassifAgrupaProdutos() : 0;
  return n >= 1 && n <= 5 ? n : 0;
}

}  // namespace

TfdAplicaCFO::TfdAplicaCFO(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdAplicaCFO"));
  SetCaption(QStringLiteral("Aplicar Cliente/Fornecedor"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  // Read once, so the dialog keeps the same column for its whole life even if the parameters
  // change.
  FTabela = TabelaAgrupaProdutos();
  cdsAplica = new TClientDataSet(this);
  cdsAplica->setObjectName(QStringLiteral("cdsAplica"));
  cdsAplica->FieldDefs()->Add(QStringLiteral("CodCOLCFO"), ftInteger);
  cdsAplica->FieldDefs()->Add(QStringLiteral("CODCFO"), ftString, 25);
  cdsAplica->FieldDefs()->Add(QStringLiteral("ValorTabClassif"), ftString, 10);
  cdsAplica->CreateDataSet();
  cdsAplica->BeforePost = [this](TDataSet* D) { cdsAplicaBeforePost(D); };
  dsAplica = new TDataSource(this);
  dsAplica->SetDataSet(cdsAplica);
  LookCfo = new TQXSQuery(this);
  LookCfo->setObjectName(QStringLiteral("LookCfo"));
  LookCfo->DatabaseName = DefaultDatabaseName;
  // Besides the current company, the list offers the rows of company 0, so the company has to be
  // kept along with the chosen code.
  LookCfo->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, CODCFO, NOME FROM FCFO WHERE CODCOLIGADA = :CODCOLIGADA OR "
                     "CODCOLIGADA = 0 ORDER BY CODCFO"));
  dsCfo = new TDataSource(this);
  dsCfo->SetDataSet(LookCfo);
  LookValor = new TQXSQuery(this);
  LookValor->setObjectName(QStringLiteral("LookValor"));
  LookValor->DatabaseName = DefaultDatabaseName;
  // Without a configured table, 1 only keeps the SQL and field names well formed; the queries are
  // not opened in that case.
  const int n = FTabela ? FTabela : 1;
  // One arg call replaces every %1, so n = 3 reads CODTB3FAT and DESCRICAO from TTB3, ordered by
  // CODTB3FAT.
  LookValor->SetSQLText(QStringLiteral("SELECT CODTB%1FAT, DESCRICAO FROM TTB%1 WHERE CODCOLIGADA = :CODCOLIGADA "
                                       "ORDER BY CODTB%1FAT")
                            .arg(n));
  dsValor = new TDataSource(this);
  dsValor->SetDataSet(LookValor);

  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cCODCFO = new TQXSDBLookupComboBox(this);
  cCODCFO->setObjectName(QStringLiteral("cCODCFO"));
  cCODCFO->SetDataSource(dsAplica);
  // Two fields are bound to a two-part key, and the lists must keep the same order: CODCOLIGADA
  // goes to CodCOLCFO and CODCFO to CODCFO.
  cCODCFO->SetDataField(QStringLiteral("CodCOLCFO;CODCFO"));
  cCODCFO->SetListSource(dsCfo);
  cCODCFO->SetKeyField(QStringLiteral("CODCOLIGADA;CODCFO"));
  cCODCFO->SetListField(QStringLiteral("CODCFO;NOME"));
  cCODCFO->setMinimumWidth(260);
  auto* lCfo = new QLabel(QStringLiteral("Cliente/Fornecedor:"), this);
  lCfo->setBuddy(cCODCFO);
  f->addRow(lCfo, cCODCFO);
  cValorTabClassif = new TQXSDBLookupComboBox(this);
  cValorTabClassif->setObjectName(QStringLiteral("cValorTabClassif"));
  cValorTabClassif->SetDataSource(dsAplica);
  cValorTabClassif->SetDataField(QStringLiteral("ValorTabClassif"));
  cValorTabClassif->SetListSource(dsValor);
  cValorTabClassif->SetKeyField(QStringLiteral("CODTB%1FAT").arg(n));
  cValorTabClassif->SetListField(QStringLiteral("CODTB%1FAT;DESCRICAO").arg(n));
  lValorTabClassif = new QLabel(QStringLiteral("Valor da tabela de classificação "), this);
  lValorTabClassif->setObjectName(QStringLiteral("lValorTabClassif"));
  lValorTabClassif->setBuddy(cValorTabClassif);
  f->addRow(lValorTabClassif, cValorTabClassif);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnAplicar = AddButton(this, b, "btnAplicar", QStringLiteral("&Aplicar"));
  btnExcluir = AddButton(this, b, "btnExcluir", QStringLiteral("&Excluir"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("&Fechar"));
  connect(btnAplicar, &QPushButton::clicked, this, Guarded([this] { btnAplicarClick(); }));
  connect(btnExcluir, &QPushButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { btnFecharClick(); }));
  v->addLayout(b);

  // A nonzero FTabela means that TabelaAgrupaProdutos found the parameters, so par is used here
  // without a null test.
  if (FTabela) {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    const QString nomes[] = {par->NomeTabEstoque1(), par->NomeTabEstoque2(), par->NomeTabEstoque3(),
                             par->NomeTabEstoque4(), par->NomeTabEstoque5()};
    // FTabela counts from 1 and the array from 0: table 3 takes nomes[2], the third configured
    // name.
    lValorTabClassif->setText(lValorTabClassif->text() + nomes[FTabela - 1]);
    // The company parameter has to be set before Open, which runs the query with it.
    LookCfo->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    LookCfo->Open();
    LookValor->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    LookValor->Open();
  }
  // The combo boxes need a current row to write to, so the dialog starts with an empty one in
  // insert state.
  cdsAplica->Append();
  resize(520, 150);
}

TfdAplicaCFO::~TfdAplicaCFO()
{
  // An unfinished row is thrown away with Cancel, which does not run the BeforePost checks, so
  // closing with empty fields raises nothing.
  if (cdsAplica->State() == dsInsert || cdsAplica->State() == dsEdit)
    cdsAplica->Cancel();
}

void TfdAplicaCFO::cdsAplicaBeforePost(TDataSet* D)
{
  // Raising here stops the post and leaves the row in edit, so the user can complete it and try
  // again.
  if (D->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o código do Cliente/Fornecedor!"));
  if (D->FieldByName(QStringLiteral("ValorTabClassif"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o valor da tabela de classificação!"));
}

// Returns the column for the service, such as "CODTB2FAT" for table 2, or raises so that the click
// handler stops. A row in edit is checked by the post itself; one already posted by an earlier
// click is checked directly, since no post would trigger the event.
QString TfdAplicaCFO::Confirma()
{
  if (!FTabela)
    Abort();
  if (cdsAplica->State() == dsInsert || cdsAplica->State() == dsEdit)
    cdsAplica->Post();
  else
    cdsAplicaBeforePost(cdsAplica);
  return QStringLiteral("CODTB%1FAT").arg(FTabela);
}

void TfdAplicaCFO::btnAplicarClick()
{
  // Confirma stays outside the try, so its own messages about missing fields reach the user
  // instead of the general error text below.
  const QString coluna = Confirma();
  try {
    AplicaCfoTabelaClassificacao(0, cdsAplica->FieldByName(QStringLiteral("CodCOLCFO"))->AsInteger(),
                                 cdsAplica->FieldByName(QStringLiteral("ValorTabClassif"))->AsString(), coluna,
                                 cdsAplica->FieldByName(QStringLiteral("CODCFO"))->AsString());
    MessageDlg(QStringLiteral("Processo realizado com sucesso."), mtInformation, {mbOK});
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Erro ao Aplicar Cliente/Fornecedor."), mtError, {mbOK});
  }
  cCODCFO->setFocus(Qt::OtherFocusReason);
}

void TfdAplicaCFO::btnExcluirClick()
{
  const QString coluna = Confirma();
  // Unlike btnAplicarClick, nothing is caught here: a failure leaves through the exception and the
  // success message is skipped.
  ExcluiCfoTabelaClassificacao(0, cdsAplica->FieldByName(QStringLiteral("CodCOLCFO"))->AsInteger(),
                               cdsAplica->FieldByName(QStringLiteral("ValorTabClassif"))->AsString(), coluna,
                               cdsAplica->FieldByName(QStringLiteral("CODCFO"))->AsString());
  MessageDlg(QStringLiteral("Fornecedor excluído."), mtInformation, {mbOK});
  cCODCFO->setFocus(Qt::OtherFocusReason);
}

void TfdAplicaCFO::btnFecharClick()
{
  // The modal result ends a ShowModal loop; a dialog shown without one has to be closed
  // explicitly.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

void AplicaCfoProdutos()
{
  // Checked before the dialog is built, because with no table its lists would stay closed and both
  // actions would abort.
  if (!TabelaAgrupaProdutos()) {
    MessageDlg(QStringLiteral("Para utilizar esse recurso, é necessário parametrizar a \r\ntabela de classificação "
                              "que será utilizada para aplicar \r\nFornecedores a um grupo de produtos."),
               mtWarning, {mbOK});
    return;
  }
  // The dialog lives on the stack without an owner and is destroyed when ShowModal returns.
  TfdAplicaCFO d;
  d.ShowModal();
}
