#include "PLFrameCEP.h"
#include "QXSControls.h"
#include "QXSDictionary.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

std::function<bool(const QString& CEP, TEnderecoCEP& Endereco)> TFrmCEP::PesquisaCEP;

TFrmCEP::TFrmCEP(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("FrmCEP"));
  // the data dictionary finds the postal code's field from the frame and its button
  static const bool redirected = [] {
    AddControlFieldRedirect([](QObject* Control) -> QObject* {
      if (auto* frame = qobject_cast<TFrmCEP*>(Control))
        return frame->edtCEP;
      auto* button = qobject_cast<QToolButton*>(Control);
      auto* frame = button ? qobject_cast<TFrmCEP*>(button->parent()) : nullptr;
      return frame && button == frame->BtnPesquisarCEP ? frame->edtCEP : nullptr;
    });
    return true;
  }();
  Q_UNUSED(redirected);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  lblCEP = new QLabel(QStringLiteral("CEP:"), this);
  lblCEP->setObjectName(QStringLiteral("lblCEP"));
  edtCEP = new TQXSDBEdit(this);
  edtCEP->setObjectName(QStringLiteral("edtCEP"));
  lblCEP->setBuddy(edtCEP);
  BtnPesquisarCEP = new QToolButton(this);
  BtnPesquisarCEP->setObjectName(QStringLiteral("BtnPesquisarCEP"));
  BtnPesquisarCEP->setText(QStringLiteral("..."));
  BtnPesquisarCEP->setToolTip(QStringLiteral("Pesquisar"));
  l->addWidget(lblCEP);
  l->addWidget(edtCEP, 1);
  l->addWidget(BtnPesquisarCEP);
  connect(BtnPesquisarCEP, &QToolButton::clicked, this, Guarded([this] { BtnPesquisarCEPClick(); }));
}

TFrmCEP::~TFrmCEP() = default;

QString TFrmCEP::DataField() const { return edtCEP->DataField(); }
void TFrmCEP::SetDataField(const QString& Value) { edtCEP->SetDataField(Value); }
TDataSource* TFrmCEP::DataSource() const { return edtCEP->DataSource(); }
void TFrmCEP::SetDataSource(TDataSource* Value) { edtCEP->SetDataSource(Value); }

void TFrmCEP::SetCampos(const QString& Logradouro, const QString& UF, const QString& Cidade, const QString& Bairro,
                        const QString& Complemento)
{
  CampoLogradouro = Logradouro;
  CampoUF = UF;
  CampoCidade = Cidade;
  CampoBairro = Bairro;
  CampoComplemento = Complemento;
}

void TFrmCEP::BtnPesquisarCEPClick()
{
  TField* campo = edtCEP->Field();
  if (!campo)
    return;
  edtCEP->DoExit();
  if (!PesquisaCEP)
    throw Exception(QStringLiteral("A pesquisa de CEP não está disponível nesta instalação."));
  TEnderecoCEP e;
  if (!PesquisaCEP(campo->AsString(), e))
    throw Exception(QStringLiteral("CEP não encontrado."));
  TDataSet* ds = campo->DataSet();
  if (ds->State() != dsEdit && ds->State() != dsInsert)
    ds->Edit();
  const auto poe = [ds](const QString& Nome, const QString& Valor) {
    if (TField* f = Nome.isEmpty() ? nullptr : ds->FindField(Nome))
      f->SetAsString(Valor);
  };
  poe(CampoTipoLogradouro, e.TipoLogradouro);
  poe(CampoLogradouro, e.Logradouro);
  poe(CampoComplemento, e.Complemento);
  poe(CampoBairro, e.Bairro);
  poe(CampoTipoLocalidade, e.TipoLocalidade);
  poe(CampoCidade, e.Cidade);
  poe(CampoUF, e.UF);
  if (!e.CEP.isEmpty())
    campo->SetAsString(e.CEP);
}
