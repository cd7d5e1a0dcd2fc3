#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDataSet;
class TDataSource;
class TDBMemoIni;
class TDlgFiltro;
class TQXSDBLookupComboBox;
class TdmMovimento;

// The fixed control items of the movement filter: their condition on TMOV and their
// values kept with each stored filter (section "Condicoes" of GFILTROS.CONFIG).
namespace FiltroMov {
// The ten items, in the dialog's order.
void CriaItens(TDlgFiltro* Filtro);
// " ( ... ) " from the ten values, or empty. Texts are searched literally, the date is
// a whole day in the short date format and "Valor" is read as 1.234,56; a malformed
// number raises "Número inválido em valor do filtro!".
QString MontaCondicao(const QStringList& Valores);
// The values the items hold now.
QStringList Valores(TDlgFiltro* Filtro);
void Salva(TDlgFiltro* Filtro, TDBMemoIni* Ini);
void Carrega(TDlgFiltro* Filtro, TDBMemoIni* Ini, int CodColigada, int IdFiltro);
// The part the user's restriction of TMOV adds to Filtro: empty when Filtro holds it.
QString MontaRestricaoUsuario(const QString& Filtro);
}  // namespace FiltroMov

// "Seleção de Movimentos": the movement type, the branch and the stored filter of the
// movement list view, chosen before the header opens.
class TfdFiltroMovimento : public TForm {
  Q_OBJECT
public:
  TfdFiltroMovimento(QWidget* Owner, int Tag);
  ~TfdFiltroMovimento() override;

  TQXSDBLookupComboBox* cbTipoMov = nullptr;
  TQXSDBLookupComboBox* cbCodFilial = nullptr;
  TQXSDBLookupComboBox* cbNomeFilial = nullptr;
  QPushButton* btnFiltro = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnDetalhes = nullptr;
  QWidget* pnlDetalhes = nullptr;
  QPlainTextEdit* mmFiltro = nullptr;
  QCheckBox* chkSalvarDefault = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  TDBMemoIni* IniFiltro = nullptr;

  // The filter text the dialog applies (the restriction included).
  QString Filtro() const { return FFiltro; }

  void btnFiltroClick();
  void btnOkClick();

private:
  void FormCreate();
  TdmMovimento* FModulo = nullptr;
  TDataSource* FFonte = nullptr;
  TDataSource* FFonteTmv = nullptr;
  TDataSource* FFonteFilial = nullptr;
  QString FFiltro;
  QString FDescricaoDefault;
  int FIdFiltro = -1;
};

// Runs the dialog for the header of the module; on OK checks the choice and reopens the
// header with it. False when the dialog was closed.
bool ExecutaFiltroMovimento(TForm* Visao);
