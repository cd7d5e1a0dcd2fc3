#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>

class QPlainTextEdit;
class QPushButton;
class TDlgFiltro;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// The residue list's statement; a filter condition follows it after " AND ".
QString SqlBaixaResiduo();
// The filter condition with the bare names CODLOC, IDLOTE, IDPRD and CODFILIAL qualified by
// the balance table ("A."), whole names outside quoted texts only.
QString QualificaFiltroResiduo(const QString& Condicao);

// One residue row written off.
struct TResiduoLote {
  int CodFilial = 0;
  QString CodLoc;
  int IdLote = 0;
  int IdPrd = 0;
  double Quantidade = 0;
};
// The movement request ("MovMovimento") of the exit of one residue row, values escaped.
QString RequisicaoBaixaResiduo(int CodColigada, const QString& CodUsuario, const QString& CodTmv,
                               const TResiduoLote& Residuo, const QDate& Hoje);

// The same request of a stone lot's movement of type CodTmv; with CodCfo, the customer or
// supplier follows the type.
QString RequisicaoMovimentoLote(int CodColigada, const QString& CodUsuario, const QString& CodTmv,
                                const TResiduoLote& Lote, const QDate& Hoje, const QString& CodCfo, int CodColCfo);

// "Baixa de Resíduos de Lotes (Rochas Ornamentais)": the lots whose balance in a location
// is below their net quantity, each written off by an exit movement of its own.
class TfrmBaixaResiduo : public TForm {
  Q_OBJECT
public:
  explicit TfrmBaixaResiduo(QWidget* Owner = nullptr);
  ~TfrmBaixaResiduo() override;

  QPlainTextEdit* Memo1 = nullptr;
  TQXSDBGrid* Grid = nullptr;
  QPushButton* btnFiltrar = nullptr;
  QPushButton* btnProcessar = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSQuery* qResiduo = nullptr;
  TQXSDataSource* dsResiduo = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;

  void btnFiltrarClick();
  void btnProcessarClick();
};

extern TfrmBaixaResiduo* frmBaixaResiduo;

// The menu target "TfrmBaixaResiduo".
void RegistraBaixaResiduo();
