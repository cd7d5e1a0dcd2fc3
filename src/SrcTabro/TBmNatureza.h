#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class EDatabaseError;
class TClientDataSet;
class TDataSet;
class TField;
class TQXSQuery;
class TUpdateSQL;

// The company parameters the nature rules read.
struct TParametrosNatureza {
  int Global = 1;
  QString TipoLivro = QStringLiteral("2");
  int ContabilizaPorTotal = 1;
};

// The operation natures of one company, fiscal year and branch with their tributes, legal
// norms, default accounts and their apportionment, and invoice messages. Every editable
// list keeps its changes in the cache until the nature is saved: then all of them are
// written in one transaction, deletions first.
class TdmNatureza : public TDataModule {
  Q_OBJECT
public:
  explicit TdmNatureza(QObject* Owner = nullptr);
  ~TdmNatureza() override;

  TQXSQuery* QNatureza = nullptr;
  TQXSQuery* QTrbNat = nullptr;
  TQXSQuery* QNatContDeb = nullptr;
  TQXSQuery* QNatContCred = nullptr;
  TQXSQuery* QNatContRat = nullptr;
  TQXSQuery* QNormaNatureza = nullptr;
  TQXSQuery* QNatMen = nullptr;
  TQXSQuery* QTrb = nullptr;
  TQXSQuery* QConta = nullptr;
  TQXSQuery* QFilial = nullptr;
  TQXSQuery* QGEtd = nullptr;
  TQXSQuery* QRegiao = nullptr;
  TQXSQuery* QEtdRegTodas = nullptr;
  TQXSQuery* QGrpMunicipio = nullptr;
  TQXSQuery* QEtdGrpTodas = nullptr;
  TQXSQuery* QNormaLegal = nullptr;
  TQXSQuery* QClass = nullptr;
  TClientDataSet* TipoICMS = nullptr;
  TClientDataSet* TipoIPI = nullptr;
  TClientDataSet* SelecaoEstadoRegiao = nullptr;
  TClientDataSet* SelecaoCliFor = nullptr;
  TClientDataSet* SelecaoProdutoTipo = nullptr;
  TClientDataSet* ClassificacaoFiscal = nullptr;
  TClientDataSet* TipoOutrosTributos = nullptr;
  TClientDataSet* csTipoRetencaoISS = nullptr;

  int FilialCorrente() const { return FFilialCorrente; }
  int ExercicioCorrente() const { return FExercicioCorrente; }
  void SetFilialCorrente(int Value) { FFilialCorrente = Value; }
  void SetExercicioCorrente(int Value) { FExercicioCorrente = Value; }
  const QString& MensagemPendente() const { return FMensagemPendente; }

  void AtribuiParamsListaNaturezas(TDataSet* DataSet, int Filial);
  void AtribuiParamsNatureza(TDataSet* DataSet);
  void AtribuiParamsNaturezaCorrente(TDataSet* DataSet);
  void AtribuiParamColigada(TDataSet* DataSet);
  void AtribuiParamColigadaAtual(TDataSet* DataSet);
  void AtribuiParamsMensagens();
  QString NomeTabelaNatureza() const;
  QString MontaTituloNatureza(const QString& Prefixo) const;
  QString NumTabelaTipoProduto() const;
  void AbreClassificacaoProduto();
  void FechaClassificacaoProduto();
  QString MascaraTipoProduto() const;
  // Empties and refills the state/region/municipality rule list.
  void PreencheSelecaoEstadoRegiao();

  // Writes every cached change of the nature and its lists in one transaction; on failure
  // shows the pending message, rolls back and raises again.
  void AplicaAtualizacoes();
  // Discards every cached change and reloads the list on the same nature.
  void DescartaAtualizacoes();
  // Closes, gives the parameters and reopens the list, back on the nature it was on.
  void RecarregaNaturezas(int CodColigada, int IdNat);

  // The rules of the nature record.
  TParametrosNatureza LeParametrosNatureza();
  bool ExisteCodigoNatureza(int CodColigada, int IdNat, const QString& Codigo, int IdExercicio);
  bool ExisteNivelAnteriorAtivo(int CodColigada, int IdNat, const QString& Codigo, int IdExercicio);
  void VerificaNivelInferior(TDataSet* DataSet, bool SomenteAtivas, int Global);
  bool ExisteLancamentoPeriodoAberto(int CodColigada, int IdNat, const QString& TipoLivro);
  void VerificaNaturezaInversa(int IdNat, int CodColigada);
  bool NormasSemDuplicidade();
  bool ExisteNaturezaMesmasRegras(QString& CodNatDup, QString& NomeDup, const QString& CodNat, bool RegistroCorrente,
                                  TDataSet* DataSet, int IdExercicio, int CodFilial, int Global, int CodColigada,
                                  const QString& Mascara);
  void ValidaRegrasSelecao();
  void ValidaCamposRegras();
  bool LocalizaCliFor(int CodColigada, const QString& CodCfo, QString& Estado, QString& Municipio);
  bool LocalizaFilial(int CodColigada, int CodFilial, QString& Estado, QString& Municipio);
  bool ExisteRegiao(int CodColigada, int IdRegiao);
  bool EstadoNaRegiao(int CodColigada, int IdRegiao, const QString& Estado);
  bool ExisteGrupoMunicipio(int CodColigada, int IdGrupo);
  bool MunicipioNoGrupo(int CodColigada, int IdGrupo, const QString& Estado, const QString& Municipio);
  // The mask of the current nature's fiscal year and branch.
  QString MascaraNatureza(TDataSet* DataSet, int Global);
  // Whether the code fills every level of the mask.
  static bool CodigoAnalitico(const QString& Codigo, const QString& Mascara);

  // Whether the list shows the full description.
  bool ListaDescricaoCompleta = true;
  int ConsisteRegrasDup = 0;
  int PermiteRegrasDup = 0;

  // The error handler of the apply: the pending message of a dataset and engine code.
  QString MensagemErro(TDataSet* DataSet, const EDatabaseError& E);

private:
  void CriaDataSets();
  void PreparaCamposNatureza(TDataSet* D);
  void AtribuiDefaultsNatureza(TDataSet* D);
  void NovoDetalhe(TDataSet* D);
  void ExcluiRateioConta(TDataSet* D);
  void AntesExcluirNatureza(TDataSet* D);
  void DepoisExcluirNatureza(TDataSet* D);
  void AtualizaDetalhes();
  void DirecionaAtualizacao(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void ErroAtualizacao(TDataSet* D, EDatabaseError& E, TUpdateAction& UpdateAction);
  void ControlesDesligados(bool Desligados);
  QList<TDataSet*> DataSetsCache() const;
  void AntesGravarNatureza(TDataSet* D);
  void ValidaAtivo(TField* F);
  void ValidaCodigo(TField* F);
  void ValidaRegiao(TField* F);
  void ValidaGrupo(TField* F);
  void ValidaCampoPortugal(TField* F);
  void LigaValidacoes(TDataSet* D);
  TUpdateSQL* NovaAtualizacao(TQXSQuery* Q, const QString& Tabela, const QStringList& Colunas, const QStringList& Chave,
                              bool ValoresAntigos = false);

  int FFilialCorrente = 0;
  int FExercicioCorrente = 0;
  QString FMensagemPendente;
  bool FFaseExclusao = false;
  int FIdNatExcluida = 0;
  bool FAplicando = false;
  bool FControlesDesligados = false;
};

extern TdmNatureza* dmNatureza;
