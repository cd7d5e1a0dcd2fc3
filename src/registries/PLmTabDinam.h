#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>

class TDataSet;
class TDatabase;
class TField;
class TQXSClientDataSet;
class TQXSQuery;

// Purposes of a user-defined table, by the bit that selects them.
enum TFinalidadeTabDinam {
  fdDiversos = 1,  // purpose 0
  fdServicosBancarios = 2,  // purpose 1
  fdValidacaoCampos = 4,  // purpose 2
  fdUsoInterno = 8  // purpose 3
};

// User-defined tables (GDINAM) and their items (GCONSIST or a module's item table): the
// lists of the current company and system, their items, the item form of one item table,
// and copies to another company. One object lives for the whole run.
class TdmTabDinam : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTabDinam(QObject* Owner = nullptr);
  ~TdmTabDinam() override;

  // Item tables whose codes lie in a range, with the message of a code outside it.
  struct TFaixaItens {
    const char* Tabela;
    int Minimo, Maximo;
    const char* Mensagem;
  };
  static const QList<TFaixaItens>& FaixasItens();

  void MostraTabelasDinamicas(int HelpView, int HelpEdit, int HelpItens, int HelpItem);
  void EditaItens(const QString& TabelaItens, const QString& Codigo, const QString& Sistema);
  void AbreItens(const QString& TabelaItens);
  void PreencheFinalidades(int Bits);
  void CopiaRegistros(int ColigadaOrigem, int ColigadaDestino, bool CopiaTodos, bool Sobrescreve);
  // Lists of company 1 copied to the current company (with their items); false when the
  // user declined.
  bool CopiaTabelasColigada1();

  // The item table whose items are open.
  QString TabelaItensAberta() const { return FTabelaItens; }
  // Whether the item table has the column (known once its items were opened).
  bool ItensTemColuna(const QString& Coluna) const;
  bool EditandoItens() const { return FEditandoItens; }
  // The current item may be changed and deleted.
  bool ItemPodeAlterar() const;
  // What the forms offer, given the user's right: new items (purposes 1 to 3), deleting the
  // current item (besides, an item that may be changed), deleting the current list (purpose 2).
  bool PodeIncluirItem(bool Direito) const;
  bool PodeExcluirItem(bool Direito) const;
  bool PodeExcluirLista(bool Direito) const;

  int HelpView = 0, HelpEdit = 0, HelpItens = 0, HelpItem = 0;

  TQXSQuery* TabDinam = nullptr;  // GDINAM
  TQXSQuery* ItensDinam = nullptr;  // items of the current list
  TQXSClientDataSet* Finalidade = nullptr;  // purposes: CODFINALIDADE, STRFINALIDADE

  // Shows the item form of the open lists (installed by the forms' folder; tests script it).
  std::function<void()> MostraFormItens;
  // Shows the view of the lists (installed by the forms' folder).
  std::function<void()> MostraView;

  void DataModuleCreate();
  void TabDinamBeforeOpen(TDataSet* DataSet);
  void TabDinamAfterClose(TDataSet* DataSet);
  void TabDinamNewRecord(TDataSet* DataSet);
  void TabDinamAfterScroll(TDataSet* DataSet);
  void TabDinamBeforePost(TDataSet* DataSet);
  void TabDinamBeforeDelete(TDataSet* DataSet);
  void ItensDinamNewRecord(TDataSet* DataSet);
  void ItensDinamBeforePost(TDataSet* DataSet);
  void ItensDinamAfterPost(TDataSet* DataSet);

private:
  void AbreTabDinam(const QString& Condicao, const QVariantList& Valores);
  void CopiaLista(int Destino, bool Sobrescreve);
  // The key of an item table: its primary key, else its first unique index, else the order
  // of the items query.
  static QStringList ChaveItens(TDatabase* Db, const QString& Tabela, const QStringList& Colunas);
  // The items of one list copied to the target company, by the item table's key.
  static void CopiaItens(TDatabase* Db, const QString& Tabela, int Origem, const QString& Aplicacao,
                         const QString& Codigo, int Destino, bool Sobrescreve);
  void DesfazExclusao();

  QString FTabelaItens;
  QStringList FColunasItens;
  bool FEditandoItens = false;
  TDatabase* FExclusao = nullptr;  // the transaction of a list being deleted
};

extern TdmTabDinam* dmTabDinam;
