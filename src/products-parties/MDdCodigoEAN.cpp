/*
 * Edits one bar code of a product in a dialog that is created once and bound again for each
 * product. LigaCodigoEAN makes the dialog if needed and calls Vincula, which finds the base unit,
 * attaches the detail rows and reloads the unit and price lists. DoShow then decides from the
 * detail's state whether the code may be typed, and the check-digit button rewrites the code
 * field.
 */
#include "MDdCodigoEAN.h"
#include "MDdmProduto.h"
#include "MDuCodigoEan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>

TfdCodigoEAN* fdCodigoEAN = nullptr;

TfdCodigoEAN::TfdCodigoEAN(QWidget* Owner) : TfdPrdDetalhe(Owner)
{
  SetName(QStringLiteral("fdCodigoEAN"));
  SetCaption(QStringLiteral("Código de Barras"));
  btnCancel->setText(QStringLiteral("Cancela"));
  LookUnidade = new TQXSQuery(this);
  LookUnidade->setObjectName(QStringLiteral("LookUnidade"));
  LookUnidade->DatabaseName = DefaultDatabaseName;
  // Only prepared here: the parameter is filled and the query opened in Vincula, once the
  // product's base unit is known.
  LookUnidade->SetSQLText(
      QStringLiteral("SELECT CODUND, DESCRICAO FROM TUND WHERE CODUNDBASE = :CODUNDBASE ORDER BY CODUND"));
  dsUnidade = new TDataSource(this);
  dsUnidade->SetDataSet(LookUnidade);
  dsPrecos = new TDataSource(this);

  auto* f = new QFormLayout;
  const auto linha = [this, f](QWidget* Controle, const QString& Rotulo) {
    auto* l = new QLabel(Rotulo, this);
    l->setBuddy(Controle);
    f->addRow(l, Controle);
  };
  cCODIGO = new TQXSDBEdit(this);
  cCODIGO->setObjectName(QStringLiteral("cCODIGO"));
  cCODIGO->SetDataSource(dsDetalhe);
  cCODIGO->SetDataField(QStringLiteral("CODIGO"));
  btnCalculoDigito = new QPushButton(QStringLiteral("Cálculo Dígito Verificador"), this);
  btnCalculoDigito->setObjectName(QStringLiteral("btnCalculoDigito"));
  btnCalculoDigito->setToolTip(QStringLiteral("Cálculo do dígito verificador para código de barra padrão EAN.UCC"));
  connect(btnCalculoDigito, &QPushButton::clicked, this, Guarded([this] { btnCalculoDigitoClick(); }));
  auto* codigo = new QHBoxLayout;
  codigo->addWidget(cCODIGO, 1);
  codigo->addWidget(btnCalculoDigito);
  auto* lCodigo = new QLabel(QStringLiteral("Código"), this);
  lCodigo->setBuddy(cCODIGO);
  f->addRow(lCodigo, codigo);
  cOBSERVACAO = new TQXSDBEdit(this);
  cOBSERVACAO->setObjectName(QStringLiteral("cOBSERVACAO"));
  cOBSERVACAO->SetDataSource(dsDetalhe);
  cOBSERVACAO->SetDataField(QStringLiteral("OBSERVACAO"));
  linha(cOBSERVACAO, QStringLiteral("Observação"));
  cCODUND = ListaDetalhe(this, "cCODUND", "CODUND", dsUnidade, "CODUND", "CODUND;DESCRICAO");
  linha(cCODUND, QStringLiteral("Unidade de venda"));
  cPRECOVENDA = ListaDetalhe(this, "cPRECOVENDA", "PRECOVENDA", dsPrecos, "CODPRECO", "NOMEPRECO");
  linha(cPRECOVENDA, QStringLiteral("Preço de venda"));
  cINATIVO = new TQXSDBCheckBox(this);
  cINATIVO->setObjectName(QStringLiteral("cINATIVO"));
  cINATIVO->SetCaption(QStringLiteral("Código de barra inativo"));
  cINATIVO->ValueChecked = QStringLiteral("1");
  cINATIVO->ValueUnchecked = QStringLiteral("0");
  cINATIVO->SetDataSource(dsDetalhe);
  cINATIVO->SetDataField(QStringLiteral("INATIVO"));
  f->addRow(QString(), cINATIVO);
  Corpo->addLayout(f);
  resize(460, 220);
}

TfdCodigoEAN::~TfdCodigoEAN()
{
  if (fdCodigoEAN == this)
    fdCodigoEAN = nullptr;
}

// Must succeed before the dialog is used for a product. On failure dsDetalhe is left without a
// data set, so rows of the product bound before are not shown.
bool TfdCodigoEAN::Vincula(TdmProduto* Produto)
{
  const QVariant base =
      ExecSQLValor(QStringLiteral("SELECT U.CODUNDBASE FROM TUND U,TPRD P WHERE P.CODCOLIGADA =:CODCOLIGADA  AND "
                                  "P.CODUNDCONTROLE=U.CODUND       AND P.IDPRD =:IDPRD "),
                   {CurrentCodColigada(), Produto->qPrd->FieldByName(QStringLiteral("IDPRD"))->AsInteger()},
                   QVariant());
  // A null result, as when the product or its unit is not found, and an empty base unit are
  // treated alike.
  FUnidadeBase = base.isNull() ? QString() : base.toString();
  if (FUnidadeBase.isEmpty()) {
    dsDetalhe->SetDataSet(nullptr);
    return false;
  }
  VinculaDetalhe(Produto, Produto->qCodigoEAN);
  // the price names as the company's parameters give them now
  Produto->LookPrecosPrdAfterOpen();
  dsPrecos->SetDataSet(Produto->LookPrecosPrd);
  // An open query would keep the units of the previous product, so it is closed, given the new
  // base unit and opened again. With base unit "KG" the list holds just the units whose CODUNDBASE
  // is "KG".
  LookUnidade->Close();
  LookUnidade->ParamByName(QStringLiteral("CODUNDBASE"))->SetValue(FUnidadeBase);
  LookUnidade->Open();
  return true;
}

void TfdCodigoEAN::DoShow()
{
  // A stored code is read-only; only a row in insertion lets it be typed or completed. Without a
  // detail data set it counts as not inserting.
  const bool inserindo = Detalhe() && Detalhe()->State() == dsInsert;
  cCODIGO->SetReadOnly(!inserindo);
  btnCalculoDigito->setEnabled(inserindo);
  TfdPrdDetalhe::DoShow();
}

void TfdCodigoEAN::btnCalculoDigitoClick()
{
  // the button serves once, also when the code is refused
  struct Desliga {
    QPushButton* B;
    ~Desliga() { B->setEnabled(false); }
  } desliga{btnCalculoDigito};
  const QString codigo = cCODIGO->text().trimmed();
  bool numero = false;
  // The number itself is discarded and only the check counts, so leading zeros survive in the
  // text. An empty field fails here too.
  codigo.toLongLong(&numero);
  if (!numero)
    throw Exception(QStringLiteral("O código de barras padrão EAN.UCC deve ser numérico."));
  if (codigo.size() > 14)
    throw Exception(QStringLiteral("O código de barra padrão EAN.UCC não pode ser maior que 14 caracteres."));
  // A field can be written only while its row is in edit or insertion.
  if (!Editando())
    Detalhe()->Edit();
  // At most 13 characters go to the generator: "12345678901234" is passed as "1234567890123",
  // while a text of 13 or fewer goes whole.
  Detalhe()->FieldByName(QStringLiteral("CODIGO"))->SetAsString(TCodigoEan().GeraCodigo(codigo.left(13)));
}

TfdCodigoEAN* LigaCodigoEAN(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass)
{
  // Dono matters only on the first call; later calls reuse the existing dialog with the parent it
  // already has.
  if (!fdCodigoEAN)
    fdCodigoEAN = new TfdCodigoEAN(Dono);
  // Leaves before FormClass and Reference are touched, so the caller's values stay as they were.
  if (!fdCodigoEAN->Vincula(Produto))
    return nullptr;
  FormClass = FormClassOf<TfdCodigoEAN>();
  if (!Reference.IsNull())
    Reference.Assign(fdCodigoEAN);
  return fdCodigoEAN;
}
