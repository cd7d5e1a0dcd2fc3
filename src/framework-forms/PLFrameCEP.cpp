/*
 * Looks up a postal code and copies the address found into the current record, through three
 * functions installed from outside and the column names kept by SetCampos. Leaving the edit runs
 * DoExit, then edtCEPExit, then PreencheEndereco, provided the record is being edited. The button
 * takes an address from EscolheEndereco when that is installed, and otherwise searches with the
 * code held in the edit's field. An address part whose column name is empty is dropped.
 */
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
std::function<bool()> TFrmCEP::BaseCarregada;
std::function<bool(TFrmCEP* Frame, TEnderecoCEP& Endereco)> TFrmCEP::EscolheEndereco;

namespace {

// The postal code's edit: leaving it looks the code up.
class TFrmCEPEdit : public TQXSDBEdit {
public:
  TFrmCEPEdit(TFrmCEP* Frame) : TQXSDBEdit(Frame), FFrame(Frame) {}
  void DoExit() override
  {
    // The base class finishes its own exit work first; the lookup then reads the edit's text.
    TQXSDBEdit::DoExit();
    FFrame->edtCEPExit();
  }

private:
  TFrmCEP* FFrame;
};

}  // namespace

TFrmCEP::TFrmCEP(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("FrmCEP"));
  // the data dictionary finds the postal code's field from the frame and its button
  static const bool redirected = [] {
    // The static initialiser runs with the first frame only, so one redirect serves all frames. A
    // button counts only if it is its parent frame's own BtnPesquisarCEP; other controls get null.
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
  edtCEP = new TFrmCEPEdit(this);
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
  // an empty postal base: a plain edit
  if (BaseCarregada) {
    // A check that throws counts as an empty base, so the form still opens. With no BaseCarregada
    // installed FBuscaAtiva stays true, but edtCEPExit then does nothing and only the button
    // searches.
    try {
      FBuscaAtiva = BaseCarregada();
    } catch (const std::exception&) {
      FBuscaAtiva = false;
    }
    BtnPesquisarCEP->setEnabled(FBuscaAtiva);
  }
}

TFrmCEP::~TFrmCEP() = default;

QString TFrmCEP::DataField() const { return edtCEP->DataField(); }
void TFrmCEP::SetDataField(const QString& Value) { edtCEP->SetDataField(Value); }
TDataSource* TFrmCEP::DataSource() const { return edtCEP->DataSource(); }
void TFrmCEP::SetDataSource(TDataSource* Value) { edtCEP->SetDataSource(Value); }

void TFrmCEP::SetCampos(const QString& Logradouro, const QString& UF, const QString& Cidade, const QString& Bairro,
                        const QString& Complemento)
{
  // Unlike the longer overload, this one also stores empty names, which switches a column off. The
  // two kind columns keep their values.
  CampoLogradouro = Logradouro;
  CampoUF = UF;
  CampoCidade = Cidade;
  CampoBairro = Bairro;
  CampoComplemento = Complemento;
}

void TFrmCEP::SetCampos(const QString& TipoLogradouro, const QString& Logradouro, const QString& Complemento,
                        const QString& Bairro, const QString& TipoLocalidade, const QString& Cidade, const QString& UF)
{
  const auto poe = [](QString& Campo, const QString& Nome) {
    if (!Nome.isEmpty())
      Campo = Nome;
  };
  poe(CampoTipoLogradouro, TipoLogradouro);
  poe(CampoLogradouro, Logradouro);
  poe(CampoComplemento, Complemento);
  poe(CampoBairro, Bairro);
  poe(CampoTipoLocalidade, TipoLocalidade);
  poe(CampoCidade, Cidade);
  poe(CampoUF, UF);
}

bool TFrmCEP::EmEdicao() const
{
  TDataSource* fonte = DataSource();
  TDataSet* ds = fonte ? fonte->DataSet() : nullptr;
  // dsSetKey counts too, so a code typed as a search key also triggers the lookup. A missing
  // source or dataset gives false.
  return ds && (ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey);
}

QString TFrmCEP::TextoLogradouro(const TEnderecoCEP& E) const
{
  // With no column for the street's kind the two are joined: "Rua" and "das Flores" give "Rua das
  // Flores".
  if (!CampoTipoLogradouro.isEmpty())
    return E.Logradouro;
  return E.TipoLogradouro + QStringLiteral(" ") + E.Logradouro;
}

void TFrmCEP::edtCEPExit()
{
  if (FBuscaAtiva && BaseCarregada && EmEdicao())
    PreencheEndereco(edtCEP->text());
}

void TFrmCEP::PreencheEndereco(const QString& Texto)
{
  // "12345-678" is searched as "12345678"; a mask left blank, with only its hyphen and spaces,
  // ends here without a search.
  const QString cep = QString(Texto).remove(u'-');
  if (cep.trimmed().isEmpty())
    return;
  TEnderecoCEP e;
  // Throws before a field is written, so a failed search leaves the old address in place.
  if (!PesquisaCEP || !PesquisaCEP(cep, e))
    throw Exception(QStringLiteral("CEP não cadastrado na base de dados!"));
  // The caller must have a source with a dataset that accepts writes; edtCEPExit makes sure of it
  // through EmEdicao.
  TDataSet* ds = DataSource()->DataSet();
  const auto poe = [ds](const QString& Nome, const QString& Valor) {
    if (!Nome.isEmpty())
      ds->FieldByName(Nome)->SetAsString(Valor);
  };
  poe(CampoUF, e.UF);
  poe(CampoCidade, e.Cidade);
  poe(CampoTipoLocalidade, e.TipoLocalidade);
  poe(CampoBairro, e.Bairro);
  poe(CampoTipoLogradouro, e.TipoLogradouro);
  poe(CampoLogradouro, TextoLogradouro(e));
  poe(CampoComplemento, e.Complemento);
}

void TFrmCEP::BtnPesquisarCEPClick()
{
  if (EscolheEndereco) {
    TEnderecoCEP e;
    if (!EscolheEndereco(this, e))
      return;
    TDataSource* fonte = DataSource();
    if (!fonte || !fonte->DataSet())
      return;
    fonte->Edit();
    TDataSet* ds = fonte->DataSet();
    // A field of size 9 has room for the hyphen, so "12345678" is stored as "12345-678"; other
    // sizes take the code as it came. Without a bound field the address columns are still filled.
    if (TField* proprio = edtCEP->Field())
      proprio->SetAsString(proprio->Size == 9 ? e.CEP.left(5) + QStringLiteral("-") + e.CEP.mid(5, 3) : e.CEP);
    const auto poe = [ds](const QString& Nome, const QString& Valor) {
      if (!Nome.isEmpty())
        ds->FieldByName(Nome)->SetAsString(Valor);
    };
    poe(CampoUF, e.UF);
    poe(CampoTipoLogradouro, e.TipoLogradouro);
    poe(CampoLogradouro, TextoLogradouro(e));
    poe(CampoComplemento, e.Complemento);
    poe(CampoCidade, e.Cidade);
    poe(CampoBairro, e.Bairro);
    return;
  }
  TField* campo = edtCEP->Field();
  if (!campo)
    return;
  // Runs the edit's exit by hand, which includes the lookup of edtCEPExit while the record is
  // edited, before the field's value is read below.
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
    // A configured column that FindField does not find is skipped.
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
  // The code goes back to the field only if the search supplied one; otherwise the typed code
  // stays.
  if (!e.CEP.isEmpty())
    campo->SetAsString(e.CEP);
}
