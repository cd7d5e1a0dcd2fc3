#pragma once
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <optional>

class QPushButton;
class QWidget;
class TDataSource;
class TQXSDBGrid;
class TQXSViewPanel;
class TfdMDMovimento;

// The stone pages and tools of the header form: the revisions ("Revisões"), the entry
// invoices of the blocks ("NF-e Blocos"), "Buscar Notas" and "Insere Blocos" of the
// observations page, and the snapshot of the lots the stored movement had before a save.
class TMovPedras : public QObject {
  Q_OBJECT
public:
  explicit TMovPedras(TfdMDMovimento* Form);

  QWidget* tsRevisoes = nullptr;
  // The revisions' panel and list: made when their page is first shown; null until then.
  TQXSViewPanel* pnlRevisao = nullptr;
  TQXSDBGrid* grdRevisao = nullptr;
  QWidget* tsNFeBlocos = nullptr;
  // The list of the blocks' invoices: made when its page is first shown; null until then.
  TQXSDBGrid* grdBlocos = nullptr;
  QPushButton* btnReferenciaBlocos = nullptr;
  // Beside the history buttons: made with the form's "Observações" controls; null until then.
  QPushButton* btnBuscarNotas = nullptr;
  QPushButton* btnInsereBlocos = nullptr;

  void Ajusta(bool Editavel);
  void CriaBotoesHistorico();
  void ReabreRevisoes();
  void ReferenciaNotasBlocos();
  void BuscarNotas();
  void InsereBlocos();
  // Before the save: the lots stored for the movement, read when the item lots hold rows.
  void GuardaLotesAnteriores();
  // After a save that succeeded: ZTEMPLOTE5 holds the lots read before it, in one transaction.
  void GravaLotesAnteriores();

private:
  void CriaRevisoes();
  void CriaBlocos();
  TfdMDMovimento* FForm;
  TDataSource* dsRevisao = nullptr;
  TDataSource* dsBlocos = nullptr;
  bool FRevisoesGravado = false;
  // Whether the history buttons act, as the last adjustment left them.
  bool FBotoesHistorico = true;
  int FIdMovLotes = 0;
  std::optional<QList<QVariant>> FLotesAnteriores;
};

// The routines BLOCOSMENSAGEM and SP_MENSAGEMNOTAS of the block tools, registered by name.
void RegistraRotinasBlocos();
