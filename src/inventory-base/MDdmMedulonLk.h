#pragma once
class QTabWidget;
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>

class QWidget;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TQXSQuery;
class TTable;

// The lookup lists shared by the inventory module's forms: lists of the current company
// read from the database, fixed code lists and lists built from the general parameters.
// Created again at every company selection.
class TdmMedulonLk : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMedulonLk(QObject* Owner = nullptr);
  ~TdmMedulonLk() override;

  // The component of that name (query, table or fixed list); nullptr when none.
  TQXSQuery* Query(const QString& Nome) const;
  TTable* Tabela(const QString& Nome) const;
  TClientDataSet* Lista(const QString& Nome) const;

  static void LimpaTabela(TDataSet* Tabela);
  static void AdicionaLinha(TDataSet* Tabela, const QString& Codigo, const QString& Descricao);
  // The lists that depend on the general parameters of the current company.
  void CarregaListas();
  // LIKE pattern of a mask: "_%" for a mask of "Q"s only (or empty), else one "_" per character.
  static QString PadraoMascara(const QString& Mascara);

private:
  TQXSQuery* NovaQuery(const QString& Nome, const QString& SQL, bool Coligada);
  TClientDataSet* NovaLista(const QString& Nome, const QStringList& Colunas = {});
  void CriaTabelas();
  void CriaQueries();
  void CriaListasFixas();
  void LookSaldosAfterOpen(TDataSet* DataSet);

  QHash<QString, TQXSQuery*> FQueries;
  QHash<QString, TTable*> FTabelas;
  QHash<QString, TClientDataSet*> FListas;
};

// The module of the current company; nullptr when none exists.
TdmMedulonLk* dmMedulonLk();

// Filter texts of the movement forms' lookup controls, beside the company filters of the
// module utilities.
QString FiltroCodColigadaGlobal(int CodColigada);
QString FiltroCodColigadaFilial(int CodColigada, int CodFilial);
QString FiltroLocalEstoque(int CodColigada, int CodFilial, const QString& Mascara);

// While one lives for a tab widget, the tabs MostraAbaPagina shows or hides change at once
// (their pages as well), and the tab widget lays itself out again once, when the first one
// made for it ends: a shown tab widget lays itself out at every change otherwise.
class TAjusteAbas {
public:
  explicit TAjusteAbas(QTabWidget* Abas);
  ~TAjusteAbas();
  TAjusteAbas(const TAjusteAbas&) = delete;
  TAjusteAbas& operator=(const TAjusteAbas&) = delete;

private:
  QTabWidget* FAbas;
  bool FPrimeiro;
};
// QTabWidget::setTabVisible, its layout put off while a TAjusteAbas lives for Abas.
void MostraAbaPagina(QTabWidget* Abas, int Indice, bool Visivel);

// A form adapted to the field rights of its datasets.
void AjustaPaineisFormulario(QWidget* Form);
// Whether a panel holds a visible control at any depth: what AjustaPaineisFormulario keeps it for.
bool PainelTemVisivel(QWidget* Painel);
void AplicaPropriedadesCampos(QWidget* Form);
void AjustaRotulos(QWidget* Form);

// The visibility (Propriedade 1) or read-only state (0) of the fields named in Campos
// ("A;B"): visible when all are, read-only when any is; a field not found counts as
// visible and not read-only. Any other selector raises "Propriedade inválida ".
bool PropriedadeCampos(TDataSet* DataSet, const QString& Campos, int Propriedade);
