#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class TCustomLog;
class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// Writes into U the statements that insert, change and delete Colunas of Tabela, locating
// the row by the old values of Chave.
void ComandosAtualizacao(TUpdateSQL* U, const QString& Tabela, const QStringList& Colunas, const QStringList& Chave);
// DESCRICAO of an accounting link row: its account's description, read in the row's company (or the current one).
void CalculaDescricaoConta(TDataSet* D);
// REDUZIDO of an apportionment row: its management account's reduced code.
void CalculaReduzidoGerencial(TDataSet* D);

// The five billing classification tables of the company (TTB1 to TTB5): each value with
// its default debit and credit accounts and, per account, its apportionment over
// management accounts. The links and apportionment of a value are kept in cached updates
// and written with the value, in one transaction, after each post; a deleted value takes
// them with it. Codes are hierarchical under the table's mask: a code needs its level
// above, and a value with codes of a lower level stays.
class TdmTabFat : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTabFat(QObject* Owner = nullptr);
  ~TdmTabFat() override;

  // Per table, index n - 1: the values, the debit and credit links of the current value
  // and the apportionment of those links.
  TQXSQuery* Tabelas[5] = {};
  TQXSQuery* ContDeb[5] = {};
  TQXSQuery* ContCred[5] = {};
  TQXSQuery* Rateios[5] = {};
  // The company's branches (table 4 keeps a branch in COMISSAO).
  TQXSQuery* LookFilial = nullptr;

  // The table the forms work on (1 to 5); starts the copy log of that table.
  void DefineTabela(int Numero);
  int Tabela() const { return FTabela; }
  // The mask of table Numero: the module parameter, else "#.##".
  static QString MascaraTabela(int Numero);
  QString MascaraTabela() const { return MascaraTabela(FTabela); }

  // Raises "Nível anterior não cadastrado." when the code's level above is not a value of
  // the company (free masks check nothing).
  static void ValidaNivelAnterior(int Numero, int CodColigada, const QString& Codigo);
  // Raises "Existem registros cujo código é de nível inferior !" when a value below the
  // code exists; codes compare byte-wise.
  static void ValidaNivelInferior(int Numero, int CodColigada, const QString& Codigo);

  // Opens the values of table Numero for the current company.
  void AbreTabela(int Numero);
  // Opens the links and apportionment of the current value of table Numero.
  void AbreDetalhes(int Numero);
  bool LinhasPendentes(int Numero) const;
  // Writes the pending changes of the value and its links in one transaction.
  void Grava(int Numero);
  // While the value and its links are being written.
  bool Gravando() const { return FGravando; }
  // The text of the last write error (empty when none).
  QString UltimoErro;

  // Copy between companies: source, target and overwrite, error count zeroed.
  void PreparaCopia(int De, int Para, bool Sobrepoe);
  // Every value of the source company; one value. Each value goes with its links and
  // apportionment, all or nothing; a failing value is logged and counted and the copy
  // goes on. At the end the user is told, and the log is saved.
  void CopiaTabela();
  void CopiaValor(const QString& Codigo);
  int ErrosCopia() const { return FErros; }
  // The file of the copy log.
  static QString ArquivoLogCopia();

private:
  void CriaTabela(int n);
  void NovoValor(int n, TDataSet* D);
  void AntesDeGravar(int n, TDataSet* D);
  void AposCancelar(int n);
  void AntesDeExcluir(int n, TDataSet* D);
  void AposExcluir(int n);
  void AposRolar(int n);
  void LinhaUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void ParametrosDetalhe(int n, TQXSQuery* Q);
  void Reposiciona(int n, const QString& Codigo);
  void IniciaLog();
  void CopiaCodigo(const QString& Codigo);
  void TerminaCopia();
  int FTabela = 1;
  int FDe = 0, FPara = 0;
  bool FSobrepoe = false;
  int FErros = 0;
  bool FFaseExclusao = false;
  bool FReabrindo = false;
  bool FGravando = false;
  std::unique_ptr<TCustomLog> FLog;
  // company and code of the value being deleted
  QVariantList FExcluido;
};

extern TdmTabFat* dmTabFat;
