#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>
#include "db/DbTypes.h"
#include "ui/Forms.h"

class TDataSet;
class TField;
class TQXSQuery;
class TUpdateSQL;
class EDatabaseError;

// A rate of a region above 100.00 is refused with its label.
void ValidaAliquotaRegiao(TField* Aliquota);

// The regions of the company, each a group of states with an entry and an exit rate. The
// region and its states are kept in cached updates and written together, in one
// transaction, after each post of the region.
class TdmRegiao : public TDataModule {
  Q_OBJECT
public:
  explicit TdmRegiao(QObject* Owner = nullptr);
  ~TdmRegiao() override;

  TQXSQuery* QRegiao = nullptr;
  TUpdateSQL* UQRegiao = nullptr;
  TQXSQuery* QEtdReg = nullptr;
  TUpdateSQL* UQEtdReg = nullptr;

  // The text of the last save error (empty when none) and the pass of the state updates:
  // while it is on only their deletions are written.
  QString UltimoErro;
  bool FaseExclusao = false;

  // Binds company and region of the current region to the state list.
  void AbreEstadosRegiao();
  // Deletes every state row of the current region.
  void ExcluiEstadosRegiao();
  // Writes the pending changes of the region and its states in one transaction.
  void SalvaRegiao();
  // Refuses a state that stands twice in the region's list.
  void EstadosSemDuplicidade();
  // CODREGIAO + " - " + DESCRICAO.
  QString TituloRegiao() const;
  // Whether the state list has pending changes.
  bool EstadosPendentes() const;
  // Puts the region into edit with its code assigned to itself, so that its save writes
  // the state changes.
  void MarcaRegiaoAlterada();
  // Reopens the regions and stands on the company and region (when it still exists).
  void Reposiciona(int CodColigada, int IdRegiao);
  // Runs the Delete of a form; then, with nothing pending, the list is read again and
  // stands on the same region when it still exists.
  void ExcluiDaJanela(const std::function<void()>& Excluir);

private:
  void DataModuleCreate();
  void QRegiaoBeforeOpen(TDataSet* D);
  void QRegiaoNewRecord(TDataSet* D);
  void QRegiaoBeforePost(TDataSet* D);
  void QRegiaoAfterPost();
  void QRegiaoAfterCancel();
  void QRegiaoBeforeDelete();
  void QRegiaoAfterDelete();
  void QRegiaoAfterScroll();
  void QRegiaoDeleteError(EDatabaseError& E, TDataAction& Action);
  void QRegiaoUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind Kind, TUpdateAction& Action);
  void QEtdRegNewRecord(TDataSet* D);
  void QEtdRegBeforePost(TDataSet* D);
  void QEtdRegUpdateError(EDatabaseError& E, TUpdateAction& Action);
  void QEtdRegUpdateRecord(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action);
  void ControlesDesligados(bool Desliga);
  bool FReabrindo = false;
  bool FEstadosAbertosExclusao = false;
  QHash<QString, QString> FNomesEstado;  // the names of the states, read when the list opens
};

extern TdmRegiao* dmRegiao;
