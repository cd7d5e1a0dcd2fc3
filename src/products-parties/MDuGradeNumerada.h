#pragma once
#include "db/DbTypes.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <vector>
#include <memory>

class QTreeWidget;
class TDatabase;
class TDataSet;
class TQuery;

// The table descriptions of the product copier.
namespace UGradeNumerada {

// One column of a copied table.
class TCampo {
public:
  QString Nome;
  TFieldType TipoDado = ftUnknown;
  bool NaoCopiar = false;  // never taken from the source row
  bool Chave = false;  // part of the key: WHERE of an update, never in its SET
  bool Selecao = false;  // selects the source rows
};

// A copied table: its columns, kept sorted by name, with their flags.
class TEntidade {
public:
  explicit TEntidade(TDatabase* Db);
  virtual ~TEntidade();
  virtual QString ClassName() const = 0;
  virtual void DefineCampos() = 0;
  // The values a copy receives instead of the source's, for destination Id.
  virtual void PreencheParametros(TQuery* Query, int Id) = 0;
  // The columns that tell a copied row on the destination apart (the key without the
  // owner's columns, unless the key is drawn from a counter).
  virtual QStringList ChaveNatural() const;

  int Count() const { return static_cast<int>(FOrdem.size()); }
  TCampo* Campo(int Indice) const { return FOrdem.at(Indice); }
  TCampo* CampoPorNome(const QString& Nome) const;
  void IncluiCampo(bool NaoCopiar, const QString& Nome, TFieldType TipoDado, bool Chave, bool Selecao);
  // Every column of the table with its type and all flags off.
  void LeCamposDaTabela();
  QString SQLSelecao() const;

  QString Tabela;

protected:
  TDatabase* Db;

private:
  void Ordena();
  std::map<QString, std::unique_ptr<TCampo>> FCampos;
  QList<TCampo*> FOrdem;
};

using TClasseEntidade = std::function<std::unique_ptr<TEntidade>(TDatabase*)>;

// A detail table of a product (or a row table of a grid) read from the database, with its
// flags set on named columns.
class TEntidadeTabela : public TEntidade {
public:
  TEntidadeTabela(TDatabase* Db, const QString& Classe, const QString& Tabela, const QStringList& NaoCopiar,
                  const QStringList& Chave, const QStringList& Selecao, const QString& ColunaId);
  QString ClassName() const override { return FClasse; }
  void DefineCampos() override;
  void PreencheParametros(TQuery* Query, int Id) override;

private:
  QString FClasse;
  QStringList FNaoCopiar, FChave, FSelecao;
  QString FColunaId;
};

class TContabilidadeProduto : public TEntidadeTabela {
public:
  explicit TContabilidadeProduto(TDatabase* Db);
  void PreencheParametros(TQuery* Query, int Id) override;
  QStringList ChaveNatural() const override;
};

// TPRD with its fixed list of copied columns.
class TProduto : public TEntidade {
public:
  explicit TProduto(TDatabase* Db) : TEntidade(Db) { Tabela = QStringLiteral("TPRD"); }
  QString ClassName() const override { return QStringLiteral("TProduto"); }
  void DefineCampos() override;
  void PreencheParametros(TQuery*, int) override {}
};

// The entities by class name ("TTributoProduto" ... "TColuna", "TProduto").
TClasseEntidade ClasseEntidade(const QString& Nome);
// The product detail entities in copy order, and the complementary fields.
QStringList EntidadesDetalheProduto();

}  // namespace UGradeNumerada

// One active cell of a grid.
class TItemGradeNumerada {
public:
  QString CodigoLinha;
  int NSeqLinha = 0;
  QString DescricaoLinha;
  QString CodigoColuna;
  int NSeqColuna = 0;
  QString DescricaoColuna;
  QString CodigoProduto;
  unsigned char Existe = 0;  // 1: the cell's product exists; 0: CodigoProduto is proposed
  int IdPrd = 0;
};

// A grid of the current company in memory, one item per active row x column.
class TGradeNumerada {
public:
  void Clear();
  void CarregaGrade(int IdGrd);
  void CarregaGradeProduto(int IdPrd);
  void PreencheLista(QTreeWidget* ListView, unsigned char Existe) const;
  int Adiciona();
  TItemGradeNumerada* Item(int Indice) const { return FItens.at(Indice).get(); }
  int Count() const { return static_cast<int>(FItens.size()); }

  int CodColigada = 0;
  int IdGrd = 0;
  int IdPrdBase = 0;
  QString NomeLinha;
  QString NomeColuna;

  static int IdProdutoDaCelula(int IdGrd, const QString& CodLinha, const QString& CodColuna);
  static QString CodigoDoProduto(int IdPrd);

private:
  std::vector<std::unique_ptr<TItemGradeNumerada>> FItens;
};

bool ProdutoSemPedidoPendente(int IdPrd);
bool VerificaDesativacaoLinha(int IdGrd, const QString& CodLinha);
bool VerificaDesativacaoColuna(int IdGrd, const QString& CodColuna);
bool ProdutoExiste(const QString& Codigo);
// The product code mask with its positions as code characters ("#" as "0", "A" as "X").
QString MascaraComoCodigo();
// Positions of the last level of a code under the product code mask.
int TamanhoUltimoNivel(const QString& Texto);
// The last level of a proposed grid product code.
QString SufixoCodigoGrade(int NSeqLinha, int NSeqColuna);
void ValidaMascaraProduto();
void ValidaCodigoProdutoBase(const QString& Codigo);
QString TextoCelula(const QString& Codigo, const QString& Descricao);
QString NomeProprio(const QString& Texto);
QString Capitaliza(const QString& Texto);
// "25", the product id in ten digits and the check digit.
QString CodigoEanGrade(int IdPrd);

// Copies products and grids through the entity descriptions; the caller owns the
// transaction.
class TCopiaProduto {
public:
  explicit TCopiaProduto(TDatabase* Db = nullptr);

  int CriaProdutoBase(int IdOrigem, const QString& Codigo, const QString& NomeLinha, const QString& NomeColuna);
  int CriaProdutoGrade(int IdGrd, const QString& CodLinha, const QString& CodColuna, const QString& Codigo);
  void AtualizaProdutoGrade(int IdBase, int IdDestino);
  int CopiaGrade(int IdPrd, int IdGrd);

  static QString SQLInsert(const UGradeNumerada::TEntidade* Entidade);
  static QString SQLUpdate(const UGradeNumerada::TEntidade* Entidade);
  static QString SQLDelete(const UGradeNumerada::TEntidade* Entidade);
  void CopiaValores(const UGradeNumerada::TEntidade* Entidade, TDataSet* Origem, TQuery* Destino);
  void CopiaEntidade(int IdOrigem, int IdDestino, const UGradeNumerada::TClasseEntidade& Classe);
  // Rows of the source put on the destination: a destination row of the same natural key
  // takes the source's values, the others are added; rows only on the destination stay.
  void AtualizaEntidade(int IdOrigem, int IdDestino, const UGradeNumerada::TClasseEntidade& Classe);
  void ExcluiEntidade(int Id, const UGradeNumerada::TClasseEntidade& Classe);
  void AtualizaProduto(int IdOrigem, int IdDestino);
  int CriaProduto(int IdOrigem, const QString& Codigo, bool ProdutoBase, int IdGrd, const QString& CodLinha,
                  const QString& CodColuna);
  void CopiaDetalhes(int IdOrigem, int IdDestino);
  void AtualizaDetalhes(int IdOrigem, int IdDestino);
  void CopiaComplementos(int IdOrigem, int IdDestino);
  void ExcluiDetalhes(int IdPrd);
  int CriaGrade(int IdPrd, const QString& NomeLinha, const QString& NomeColuna);
  int IdProdutoBaseDaGrade(int IdGrd);
  void RegistraCodigoBarras(int IdPrd, const QString& Codigo);
  QString NovoCodigoReduzido();
  QString NomeFantasiaGrade(const QString& Nome, int IdGrd, const QString& CodLinha, const QString& CodColuna);

private:
  std::unique_ptr<TDataSet> AbreOrigem(UGradeNumerada::TEntidade* Entidade, int Id);
  // Detail entities that exist in this database.
  QStringList DetalhesPresentes();
  TDatabase* FDb;
};
