#pragma once
#include "QXSEdit.h"
#include "QXSView.h"
#include <functional>

class TDlgFiltro;
class QToolButton;

// The list of a security registry (users, profiles): the stored-filter button and
// dialog, and a deletion that the data module completes itself.
class TfvSegCadastro : public TfQXSView {
  Q_OBJECT
public:
  // Titulo: the list's caption; Tabela: the table the filter dialog reads.
  TfvSegCadastro(QWidget* Owner, const QString& Titulo, const QString& Tabela);
  ~TfvSegCadastro() override;

  QToolButton* btnFiltro = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;
  // Narrows the list through the stored-filter dialog.
  void btnFiltroClick();
  // The list's current filter condition (empty: none).
  QString Condicao() const;
  // The data module deletes the row itself and ends with a silent abort: the list reads
  // the rows again.
  void btnExcluirCadastroClick();

protected:
  // Applies the filter condition to the registry's rows.
  virtual void Filtra(const QString& Clausula) = 0;
  // Reads the rows again after a copy and moves to the first target (Codigos: one a line).
  static void ReabreNaCopia(TDataSet* D, const QString& Chave, const QString& Codigos);
  // A flat button added to the action toolbar.
  QToolButton* NovoBotao(const char* Nome, const QString& Texto, const QString& Dica);

private:
  QString FTitulo;
};

// The edit form of a security registry over its main data set in the security module.
class TfdSegCadastro : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdSegCadastro(QWidget* Owner = nullptr);
  ~TfdSegCadastro() override;

protected:
  // The registry's main data set (the security module exists).
  virtual TDataSet* Principal() const = 0;
  // Runs whenever the main data set moves to another row.
  virtual void AposMover() {}
  // Closes what the form opened; runs on destruction, with or without the module.
  virtual void FechaCadastro() {}
  // A page of the form's page control.
  QWidget* NovaPagina(const char* Nome, const QString& Titulo);
  // Rights by supervision, the security module and the main data set, the row-move hook.
  void FormCreate() override;
  // Gives the row-move hook back, then closes the registry.
  void FormDestroy() override;

private:
  std::function<void(TDataSet*)> FAfterScroll;
};
