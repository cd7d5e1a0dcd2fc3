#pragma once
#include "PEdParam.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>

class QListWidget;
class QTabWidget;
class TQXSDataSource;

// What the financial parameter dialog keeps between its parts.
struct TfdParamPcn::TEstado {
  QHash<QString, QWidget*> Controles;  // by row field
  QHash<QWidget*, QString> CampoDoControle;
  QHash<QString, QLabel*> Rotulos;  // by row field
  QHash<QString, QWidget*> Paginas;  // by caption
  QHash<QWidget*, QTabWidget*> TabsDaPagina;  // the tab widget holding a page
  QHash<QTabWidget*, QWidget*> PaginaDasAbas;  // the page holding a tab widget
  QHash<QWidget*, QTabWidget*> AbasDaPagina;  // the sub-pages of a page
  QHash<QString, QGroupBox*> Grupos;  // by caption
  QHash<QString, TQXSClientDataSet*> Listas;
  QHash<QString, QString> CampoCodigoLista;
  QHash<QString, QList<TPcnComboLista*>> CombosDaLista;
  QHash<QCheckBox*, QWidget*> GrupoDaCaixa;  // use boxes and the groups they switch
  QList<QCheckBox*> CaixasDeUso;
  QListWidget* Prioridade = nullptr;
  QWidget* PainelPrioridade = nullptr;
  TQXSDataSource* dsTrbParam = nullptr;
  TQXSDataSource* dsAutent = nullptr;
  TQXSDataSource* dsNumAutent = nullptr;
  TQXSDataSource* dsParContDeb = nullptr;
  TQXSDataSource* dsParContCred = nullptr;
  bool Carregando = false;
  bool Mostrando = false;
  bool Aplicar = false;
  bool CriaLote = false;
  bool AplicandoRegras = false;
  // values at load, to see what OK changes
  struct TInicial {
    bool UsarCodCFOSequencial = false;
    bool AtualizarValorOrcAutomatico = false;
    int ControlarOrcBxInc = 0;
    bool ConsiderarRatNoOrcamento = false;
    int TabNivel1Orcamento = 0;
    int TabNivel2Orcamento = 0;
    bool TblAtualizaLanEmOrcMesmaNat = false;
    int NumLoteEstorno = 0;
  } Inicial;
  QStringList TributosIniciais;
  QVariantList AutentIniciais;
  QVariantList NumAutentIniciais;
};
