#pragma once
#include <QtCore/QObject>
#include <QtCore/QString>
#include <array>
#include <functional>

class QMenu;

// One confirmed choice of the movement filter dialog.
struct TRegFiltro {
  QString Filtro;
  QString CodTmv;
  QString Descricao;
  int CodColigada = 0;
  int CodFilial = 0;
  // What the menu shows; empty for an entry without type or branch.
  QString Legenda() const;
};

// The last ten confirmed filters, newest first, and the menu that offers them.
class TListaFiltros : public QObject {
  Q_OBJECT
public:
  static constexpr int Maximo = 10;
  explicit TListaFiltros(QObject* Owner = nullptr);
  ~TListaFiltros() override;

  // Puts a new entry first; the tenth is lost. Equal entries are not merged.
  void Adiciona(int CodColigada, int CodFilial, const QString& Filtro, const QString& Descricao, const QString& CodTmv);
  // Entry n, 1 to 10.
  TRegFiltro Obtem(int N) const;
  QMenu* Menu() const { return FMenu; }
  // Called with the entry's position (1 to 10) when a menu entry is chosen.
  std::function<void(int N)> OnClick;

private:
  void MontaMenu();
  std::array<TRegFiltro, Maximo> FRegistros;
  QMenu* FMenu = nullptr;
};
