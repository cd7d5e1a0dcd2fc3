#pragma once
#include "QXSChild.h"
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class QCheckBox;
class TQXSLookupSearchKey;
class TCacheParItemGerais;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDataSet;
class TDatabase;
class TField;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBLineEdit;
class TQXSDBRadioGroup;
class TQXSTable;
class TpcsSignalClient;

// True when an active product of any company still uses the original numbered grid.
bool ExisteProdutoGradeAntiga();

// One movement field offered in the lists of fields that affect movements.
class TCampoAfetaMov {
public:
  explicit TCampoAfetaMov(const QString& Nome) : Nome(Nome.toUpper()) {}
  QString Nome;
  // The text shown in the list.
  QString Descricao() const;
};

// The candidate fields of the three lists.
extern const char* const CamposCalculoMov;
extern const char* const CamposContabMov;
extern const char* const CamposLancamentoMov;

// Fills a check list with the candidates, sorted by description, and checks the stored ones.
void PreencheListaCampos(QListWidget* Lista, const QString& Candidatos, const QString& Gravados);
// The names checked in the list, each followed by ";" (empty when none).
QString CamposMarcados(QListWidget* Lista);

// The exclusive use of a company's module parameters by one session: a lock of the
// connection where the database has one, else a row naming the owner (a dead owner's row
// is taken over). Given back when the object goes.
class TExclusivoParFat {
public:
  TExclusivoParFat(TDatabase* Database, int Coligada);
  ~TExclusivoParFat();
  TExclusivoParFat(const TExclusivoParFat&) = delete;
  TExclusivoParFat& operator=(const TExclusivoParFat&) = delete;
  bool Obtido() const { return FObtido; }
  // The owner text of this process's sessions (computer, process, session).
  static QString Dono(const QString& Sessao);

private:
  bool ObtemLinha();
  QPointer<TDatabase> FDatabase;
  QString FLiberacao;  // the statement that gives a connection lock back
  int FColigada;
  QString FDono;
  bool FObtido = false;
  bool FPorConexao = false;
};

// The module's general parameters of the current company, with its numbering series and
// counters and the fields that affect movements.
class TfdParFat : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdParFat(QWidget* Owner = nullptr);
  ~TfdParFat() override;

  // A series of the numbering page, as stored and as edited.
  struct TSerieNum {
    QString Serie, Descricao;
    int Geral = 1;
    bool Nova = false, Excluida = false, DescricaoAlterada = false;
  };
  // A counter row of GAUTOINC.
  struct TContador {
    QString Sistema, Chave;
    qint64 Valor = 0, Lido = 0;
    bool Novo = false, Excluido = false;
  };

  QTabWidget* pagctrlPar;
  QWidget *tabshtGerais, *tabshtProduto, *tabshtLocal, *tabshtFuncionario, *tabshtFabricante, *tabshtCondPagto,
      *tabshtNatureza, *tabshtTributos, *tabshtNumeracao, *tabshtClassificacao, *tbsOrcamento, *tabshtMovimentos;
  QTabWidget* pagctrlProduto;
  QPushButton *btnOk, *btnSalvar, *btnCancelar, *btnAjuda;
  TQXSTable* TPar;
  TQXSDataSource* dsPar;
  QSpinBox *dbspnQuant, *dbspnVal, *dbspnPeso, *dbspnTrib, *dbspnCustos, *dbspnTribMov, *dbspnTribItm, *dbspnTribPrd,
      *dbspnCond, *dbspnMaxLinMov, *SpinCodReduz;
  QGroupBox* grpboxTipoHist;
  QRadioButton *radCurto, *radLongo;
  QListWidget *clbCamposAfetamCalculo, *clbCamposAfetamContab, *clbCamposAfetamLanc;
  // numbering page
  QTableWidget* grdSerie;
  QToolButton *btnNumeraGeral, *btnNumeraFilial;
  QLabel* lblSerie;
  QTableWidget* grdNumera;
  QLineEdit* dbEdtSegNumGeral;
  QComboBox* cbFilial;
  QTableWidget* dbgSegNumSeq;
  // budget page
  QGroupBox *gbControleOrcamento, *gbDescricaoOrcamento;
  TQXSDBRadioGroup* cCONTROLEORCAMENTO;
  QGroupBox* gbxPeriodos;
  QWidget *tbsEstoque, *tbsCustos, *tbsSaldos;
  TQXSDBRadioGroup* cUSAGRDNUMERADA;
  QLabel* lUltimaDataLiberacao;
  QGroupBox* gbxTaxasFinanceiras;
  QGroupBox* gbxIntegracoes;
  TQXSLookupSearchKey *dblkcmbUnd, *cIdPrdFrete;
  QWidget* tbsEscrituracaoFiscal;

  // The edit bound to a zPAR column (nullptr when none).
  TQXSDBLineEdit* Edit(const QString& Coluna) const;
  // The list of choices bound to a zPAR column (nullptr when none).
  QComboBox* Lista(const QString& Coluna) const;
  // Whether the other session holds the parameters (the form is read-only).
  bool SomenteLeitura() const { return FSomenteLeitura; }

  void btnOkClick();
  void btnSalvarClick();
  void btnCancelarClick();
  void pagctrlParChange();
  void radLongoClick();
  void radCurtoClick();
  // A new series typed into the series grid; false when refused.
  bool IncluiSerie(const QString& Serie, const QString& Descricao);
  void ExcluiSerie(int Linha);
  // The popup item of the series grid: a new description for the current series.
  void AlteraDescricaoSerie();
  void btnNumeraGeralClick();
  void btnNumeraFilialClick();

  // The numbering data (loaded at the first entry into its page).
  const QList<TSerieNum>& Series() const { return FSeriesNum; }
  const QList<TContador>& Contadores() const { return FContadores; }

  // "Série " + s + " já definida."; refusal texts of the numbering save.
  static QString ChaveSegundoNumero(const QString& Prefixo, int Filial);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  // Insert and Delete in the series grid.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CriaPaginas();
  // Controls shown by the company's integrations and stored dates.
  void MostraIntegracoes(TCacheParItemGerais* Par);
  void MostraUltimaLiberacao(TCacheParItemGerais* Par);
  // The classification tables in use: (0, "Nenhuma") and each used table.
  void CarregaTabelasClassificacao();
  void UsoTabelaParaCaixas();
  void CaixasParaUsoTabela();
  void HabilitaMascarasOpcionais();
  void HabilitaOrcamento();
  void gbxPeriodosExit();
  void HabilitaGradeNumerada();
  void cGRADENUMERADA2DClick();
  void HabilitaDatasFechamento();
  void HabilitaPreco(int N);
  void HabilitaLoteSequencial();
  void HabilitaMascaraCodReduzido();
  void PreencheValoresPadrao();
  void LigaEventosPar();
  void ConfirmaNivelGestao(TField* Nivel);
  void CarregaCasasDecimais();
  void GravaCasasDecimais();
  void GravaParametros();
  void AjustaEstadoInicial();
  void AplicaDireitosCampos();
  void BloqueiaMascarasEmUso();
  void CarregaCamposAfetamMovimento();
  void GravaCamposAfetamMovimento();
  void tparBeforePost();
  void ConsisteDataFechamentoEstoque();
  void ConsisteFechamentoContabil();
  bool ExisteDescricaoMaiorQueLimite();
  bool UnidadesDentroDoLimite();
  bool MascaraValida(const QString& Mascara, const QString& Coluna, const QString& Tabela);
  bool Pendente() const;
  bool NumeracaoPendente() const;
  // Loads the numbering page; false when the user declined.
  bool CarregaNumeracao();
  void GaranteContadoresSerie(const QString& Serie);
  void MostraSeries();
  void MostraContadores();
  void MostraSegundoNumero();
  // Writes the numbering changes in the open transaction; false when refused (shown).
  bool GravaNumeracao();
  void NumeracaoGravada();
  int SerieCorrente() const;
  QString Texto(const QString& Coluna) const;
  int Inteiro(const QString& Coluna) const;
  TField* Campo(const QString& Coluna) const;

  std::unique_ptr<TExclusivoParFat> FExclusivo;
  TpcsSignalClient* FSinal;
  QStringList FSeries;
  bool FHistoricoAlterado = false;
  bool FExcluindoSerie = false;
  bool FSalvando = false;
  bool FSomenteLeitura = false;
  bool FNumeracaoCarregada = false;
  bool FSetting = false;
  qint64 FCodReduzLido = 0;
  QVariant FNivelAnterior;
  bool FCodReduzExiste = false;
  QList<TSerieNum> FSeriesNum;
  QList<TContador> FContadores;
  QList<QPair<int, QString>> FFiliais;  // code, fantasy name
  QMap<QString, TQXSDBLineEdit*> FEdits;
  QMap<QString, QComboBox*> FListas;
  QCheckBox* FUsoTabela[5][3] = {};
  QMetaObject::Connection FFocoPeriodos;
  QMetaObject::Connection FFocoMascaras;  // product, movement item, movement
  QList<QSpinBox*> FSpins;
  QStringList FSpinColunas;
};

extern TfdParFat* fdParFat;

void RegistraParametrosModulo();
