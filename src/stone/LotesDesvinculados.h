#pragma once
#include "QXSView.h"
#include <QtCore/QList>
#include <QtCore/QString>

class QToolButton;
class TQXSQuery;

// The company's lots with a stone row that no movement item holds; with PorUsuario only
// those the current user created. Parameter :CODCOLIGADA, and :USERNAME with PorUsuario.
QString SqlLotesDesvinculados(bool PorUsuario);

// A lot the deletion left, and why.
struct TLoteNaoExcluido {
  int IdLote = 0;
  QString Motivo;
};

// Deletes each lot with its stone, complement, work and balance rows and writes its log row,
// one transaction per lot, after checking there again that no item holds it. Returns the
// lots not deleted with the reason.
QList<TLoteNaoExcluido> ExcluiLotesDesvinculados(int CodColigada, const QList<int>& Lotes);

// "Lotes Desvinculados": the unlinked lots of the company (or of the current user, by the
// flag its menu commands set), the marked ones deleted by "Apagar".
class TfvLotesDes : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvLotesDes(QWidget* Owner = nullptr);
  ~TfvLotesDes() override;

  QToolButton* btnApagar = nullptr;
  TQXSQuery* qLotes = nullptr;
  // Set by "(Por Usuário)", cleared by "(Geral)"; read at every opening of the list.
  static bool PorUsuario;

  void btnApagarClick();

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvLotesDes* fvLotesDes;

// The menu targets "TfvLotesDes" and "TfvLotesDes.PorUsuario".
void RegistraLotesDesvinculados();
