#pragma once
#include "PEuParam.h"
#include "QXSParam.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDataSet;
class TField;
class TFieldDataLink;
class TQXSClientDataSet;
class TQXSDBGrid;
class TQXSDBEdit;
class TQXSDBRadioGroup;
class TQXSDBCheckBox;
class TQXSDBComboBox;

// A drop-down over one of the dialog's code lists (Codigo, Descricao): shows the
// description and stores the code in its field.
class TPcnComboLista : public QComboBox {
  Q_OBJECT
public:
  TPcnComboLista(QWidget* Parent, TDataSet* Lista, const QString& CampoCodigo = QStringLiteral("Codigo"),
                 const QString& CampoDescricao = QStringLiteral("Descricao"));
  ~TPcnComboLista() override;
  void SetDataSource(TDataSource* Fonte, const QString& Campo);
  TField* Field() const;
  // Reads the list's rows again (the list was rebuilt).
  void Recarrega();
  // The code shown (null when none).
  QVariant Codigo() const;
  // Leaving the combo (also run by the focus moving away).
  std::function<void()> OnExit;
  std::function<void()> OnCloseUp;

protected:
  void focusOutEvent(QFocusEvent* Event) override;
  void hidePopup() override;

private:
  void DataChange();
  void Escolhido(int Indice);
  TDataSet* FLista;
  QString FCampoCodigo, FCampoDescricao;
  std::unique_ptr<TFieldDataLink> FLink;
  bool FSetting = false;
};

// The financial parameters of the current company, on ten pages over one in-memory row,
// with the default tributes and the cash desk's authentication layout and numbers.
class TfdParamPcn : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdParamPcn(QWidget* Owner = nullptr);
  ~TfdParamPcn() override;

  TQXSClientDataSet* TblParam;
  TQXSClientDataSet* qTrbParam;
  TQXSClientDataSet* TabAutent;
  TQXSClientDataSet* TabNumAutent;
  TQXSClientDataSet* qParContDeb;
  TQXSClientDataSet* qParContCred;
  TQXSDBGrid* grdTributos;
  TQXSDBGrid* grdAutent;
  TQXSDBGrid* grdNumAutent;
  QComboBox* cTributo;
  QPushButton* btnIncluiTributo;
  QPushButton* btnExcluiTributo;

  // The control bound to a row field (nullptr when none).
  QWidget* Controle(const QString& Campo) const;
  template <class T> T* Controle(const QString& Campo) const { return qobject_cast<T*>(Controle(Campo)); }
  // The label of a row field's control (nullptr when none).
  QLabel* Rotulo(const QString& Campo) const;
  // A page or sub-page by its caption ("Impostos/Tributos", "Orçamento" ...).
  QWidget* Pagina(const QString& Caption) const;
  // Whether the page's tab is shown.
  bool PaginaVisivel(const QString& Caption) const;
  // Brings the page (and the pages holding it) forward.
  void MostraPagina(const QString& Caption);
  // A code list by its name ("tblDatasDefault" ...).
  TQXSClientDataSet* Lista(const QString& Nome) const;
  // The codes of a list, in order.
  QVariantList CodigosLista(const QString& Nome) const;
  // A group box by its caption.
  QGroupBox* Grupo(const QString& Caption) const;

  void ParametrosParaTela();
  void TelaParaParametros();
  bool AplicaAlteracoes();
  void btnOKClick() override;
  void btnCancelarClick() override;
  void btnIncluiTributoClick();
  void btnExcluiTributoClick();
  // Whether the budget tables chosen are valid.
  bool ValidaTabelasOrcamento() const;
  // The order of partial settlement, two digits per value.
  QString PrioridadeBaixaParcial() const;
  // The name of a value of the default accounts (FPARCONT.VALOR).
  QString NomeValorParCont(int Valor) const;
  static QString DicaMascara();
  static bool CaracterMascara(QChar C);

protected:
  void FormCreate() override;
  void DoShow() override;
  void DoClose(TCloseAction& Action) override;

private:
  struct TEstado;
  std::unique_ptr<TEstado> F;

  // layout
  void CriaPaginas();
  void CriaLancamentos();
  void CriaBaixaCheque();
  void CriaOpcionais();
  void CriaValores();
  void CriaDatas();
  void CriaCliFor();
  void CriaContabilidade();
  void CriaImpostos();
  void CriaCaixa();
  QWidget* NovaPagina(QTabWidget* Pai, const QString& Caption);
  QTabWidget* NovasSubPaginas(QWidget* Pagina);
  QGroupBox* NovoGrupo(QWidget* Pai, const QString& Caption);
  TQXSDBCheckBox* Chk(QWidget* Pai, const QString& Campo, const QString& Caption);
  TQXSDBEdit* Edt(QWidget* Pai, const QString& Campo, const QString& Label);
  TQXSDBRadioGroup* Rad(QWidget* Pai, const QString& Campo, const QString& Caption, const QStringList& Itens,
                        const QStringList& Valores, int Colunas = 1);
  TPcnComboLista* Cmb(QWidget* Pai, const QString& Campo, const QString& Label, const QString& Lista,
                      const QString& CampoCodigo = QStringLiteral("Codigo"),
                      const QString& CampoDescricao = QStringLiteral("Descricao"));
  TQXSDBComboBox* TxtCmb(QWidget* Pai, const QString& Campo, const QString& Label, const QStringList& Itens,
                         bool Editavel = false);
  TQXSDBEdit* Fornecedor(QWidget* Pai, const QString& CampoCol, const QString& Campo, const QString& Label,
                         const QString& NaoExiste);
  TQXSDBEdit* Evento(QWidget* Pai, const QString& Campo, const QString& Label);
  TQXSDBEdit* Conta(QWidget* Pai, const QString& CampoCol, const QString& Campo, const QString& Label);
  void Linha(QWidget* Pai, QLabel* Rotulo, QWidget* Controle);
  QVBoxLayout* Layout(QWidget* Pai);

  // lists
  void CriaListas();
  TQXSClientDataSet* NovaLista(const QString& Nome, const QString& CampoCodigo = QStringLiteral("Codigo"),
                               const QString& CampoDescricao = QStringLiteral("Descricao"), bool Texto = false);
  void Preenche(const QString& Nome, const QList<std::pair<QVariant, QString>>& Linhas);
  void MontaListaDatas(const QString& Nome, bool Nula);
  void MontaListaDiferencas(const QString& Nome, int PagRec, bool Subtrai, bool NaoBaixar);
  void MontaDiferencas();
  void MontaTabNivel2();
  void MontaDefaultEvc();
  void MontaTabOpc();
  void MontaDataRazao();
  void Reanexa(const QString& Lista);
  QList<std::pair<QVariant, QString>> DatasOpcionaisDialogo() const;
  QList<std::pair<QVariant, QString>> DatasOpcionaisRegistro() const;

  // the row
  void CriaTblParam();
  TField* Campo(const QString& Nome) const;
  bool Editando() const;
  void EditaLinha();
  void CampoAlterado(TField* Campo);

  // rules
  void LigaRegras();
  void AplicaRegrasMostra();
  bool Marcado(const QString& Campo) const;
  void Habilita(const QString& Campo, bool Habilitado, bool DesmarcaSeDesabilitado = false);
  void HabilitaGrupo(QWidget* Grupo, bool Habilitado);
  void CaixaDeUsoClick(QCheckBox* Caixa);
  void HabilitaFormulas(bool F);
  void AjustaAcaoValor(int N);
  void RegraGlobais();
  void RegraVendor();
  void RegraRateio();
  void RegraCliVencidos(bool Mostra);
  void RegraCliAtraso();
  void RegraNiveisOrcamento();
  void RegraModoOrcamento();
  void RegraCapitalizacao();
  void RegraBaixaParcial();
  void RegraDevolucao();
  void RegraBloqueio();
  void RegraPrevisaoBaixa();
  void RegraPrevisaoVisivel();
  void RegraMascaraCliFor(bool Desmarca);
  void RegraCNPJ();
  void RegraCPF();
  void RegraOpcionaisCliFor(bool Limpa);
  void RegraEventoContabil();
  void RegraExportacao(const QString& Mudou);
  void RegraOrigem(const QString& Origem);
  void RegraValorMinimoINSS();
  void RegraRecibo();
  void RegraLoteEstorno();
  void MascaraSomenteLeitura(QLineEdit* Mascara, const QString& Coluna, const QString& Tabela);
  void PaginaAtivada(QWidget* Pagina);

  // OK
  void ConsisteAntesDeGravar();
  void GravaTabelas();
  void CarregaTabelas();
  void CarregaListasBanco();
  void CaixaAlterada(const QString& Campo);
  void CaixaClicada(const QString& Campo);
  void SaiuDoControle(const QString& Campo);
  void EntrouNoControle(const QString& Campo);
};

// Whether the accounting module admits accounts of company 0; installed by that module
// (none installed: it does not).
extern std::function<bool()> ContabilidadeAceitaContasGlobais;

void RegistraParamPcn();
