/*
 * Adds two lookups to the tribute form: the incidence, fed by a small in-memory table built in the
 * constructor, and the rate source, whose list belongs to the dmTributo module and is attached in
 * FormCreate. The help context follows the selected tab.
 */
#include "MDdTributo.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "TBmTributo.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdMDTributo* fdMDTributo = nullptr;

namespace {

// Leaves the list dataset unset, so each caller must attach one that has the columns CODIGO and
// DESCRICAO.
TQXSDBLookupComboBox* MDTributoLookup(QWidget* Pai, QFormLayout* L, int Linha, const char* Nome,
                                      const QString& Rotulo, TDataSource* Fonte, const char* Campo)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QStringLiteral("CODIGO"));
  c->SetListField(QStringLiteral("DESCRICAO"));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(c);
  // Rows from Linha down move one lower, which is why the incidence goes in at 3 before the rate
  // source at 4.
  L->insertRow(Linha, l, c);
  return c;
}

}  // namespace

TfdMDTributo::TfdMDTributo(QWidget* Owner) : TfdTributo(Owner)
{
  SetName(QStringLiteral("fdMDTributo"));
  SetCaption(QStringLiteral("Tributo"));
  HelpContext = 5242;
  Incidencias = new TClientDataSet(this);
  // One character holds the stored codes P, S and T.
  Incidencias->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 1);
  Incidencias->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 20);
  Incidencias->CreateDataSet();
  for (const auto& [codigo, texto] : {std::pair{"P", "Produto"}, {"S", "Serviço"}, {"T", "Ambos"}})
    Incidencias->AppendRecord({QString::fromLatin1(codigo), QString::fromUtf8(texto)});
  cINCIDENCIA =
      MDTributoLookup(tsIdentificacao, loIdentificacao, 3, "cINCIDENCIA", QStringLiteral("&Incidência:"), dsChild,
                      "INCIDENCIA");
  cINCIDENCIA->SetListDataSet(Incidencias);
  cACHARALIQUOTA = MDTributoLookup(tsIdentificacao, loIdentificacao, 4, "cACHARALIQUOTA",
                                   QStringLiteral("&Buscar Alíquota em:"), dsChild, "ACHARALIQUOTA");
  lblCaptionDebito->setText(QStringLiteral("Débitos Default do Tributo"));
  lblCaptionCredito->setText(QStringLiteral("Créditos Default do Tributo"));
}

TfdMDTributo::~TfdMDTributo()
{
  BeforeDestruction();
  if (fdMDTributo == this)
    fdMDTributo = nullptr;
}

void TfdMDTributo::FormCreate()
{
  // The base form is set up before the module's list is used.
  TfdTributo::FormCreate();
  cACHARALIQUOTA->SetListDataSet(dmTributo->OpcoesAliquota);
}

void TfdMDTributo::PageCtrlChange()
{
  TfdTributo::PageCtrlChange();
  // Tabs other than accounting share the context set in the constructor.
  HelpContext = PageCtrl->currentWidget() == tsContabilidade ? 5243 : 5242;
}
