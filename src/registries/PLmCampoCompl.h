#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TDataSet;
class TDatabase;
class TField;
class TQXSClientDataSet;
class TQXSQuery;

// Kinds of a complementary field (CamposCompl.TIPO).
enum TTipoCampoCompl { tcInteiro = 0, tcReal = 1, tcData = 2, tcAlfanumerico = 3, tcTexto = 4 };

// The definitions (GDEFCOMPL) of the complementary fields of one complement table: the
// working list CamposCompl holds one row per column of the table that is not a key, with
// its definition for the current company and system, or a mark (-1 inactive, -2 defined
// by another system, -3 defined in another company). Posting a new working row adds the
// column to the table; its column, definition and field description are written in one
// transaction.
class TdmCampoCompl : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCampoCompl(QObject* Owner = nullptr);
  ~TdmCampoCompl() override;

  // Widest column name of a complementary field.
  static constexpr int kTamanhoNomeColuna = 20;
  // A letter followed by letters and digits, up to kTamanhoNomeColuna characters.
  static bool NomeColunaValido(const QString& Nome);
  // The column type of a kind on the default database ("" for an unknown kind).
  static QString TipoColuna(int Tipo, int Tamanho);
  // The kind of a column of a dataset (-1: none), and its text size.
  static int TipoDoCampo(const TField* Field, int& Tamanho);
  static QStringList NomesTipos();

  QString Aplicacao;  // system code
  QString Tabela;  // complement table, upper case
  const QStringList& Chaves() const { return FChaves; }
  void DefineChaves(const QStringList& Chaves);
  // Company that new definitions get.
  int ColigadaDefinicao() const;

  void CarregaDefinicoes();
  void AtivaCampo();
  void ExcluiCampo();
  bool ExisteDefinicao(const QString& Coluna, bool& OutraColigada, bool& OutroSistema);
  void FechaDefinicoes();

  TDatabase* Database() const;

  TQXSClientDataSet* CamposCompl = nullptr;  // working list
  TQXSQuery* GCompl = nullptr;  // definitions of the current company, system and table
  TQXSQuery* AplicCompl = nullptr;  // structure of the complement table
  TQXSQuery* LookFormula = nullptr;
  TQXSQuery* LookDinamCampoCompl = nullptr;

  void dmCampoComplCreate();
  void dmCampoComplDestroy();
  void CamposComplBeforePost(TDataSet* DataSet);
  void CamposComplNewRecord(TDataSet* DataSet);
  void CamposComplAfterEdit(TDataSet* DataSet);
  void CamposComplTAMANHOValidate(TField* Sender);
  void GComplBeforeOpen(TDataSet* DataSet);
  void LookFormulaBeforeOpen(TDataSet* DataSet);
  void LookDinamCampoComplBeforeOpen(TDataSet* DataSet);

private:
  void AbreEstrutura();
  TField* ColunaDaTabela(const QString& Nome) const;
  void MarcaLinha(int Marca);
  void CriaColuna();
  void AtualizaDefinicao();
  void GravaDescricaoCampo(const QString& Coluna, const QString& Descricao);
  void PreencheDefaultExistentes();
  QVariantList ValoresDefinicao() const;

  QStringList FChaves;
  bool FCarregando = false;
};

// Writes the defaults of the complementary fields of a table into a dataset (a
// FIELDNAME/VALUE grid or a complement row).
void PreencheDefaultsCamposCompl(const QString& Tabela, TDataSet* DataSet);
// Makes the complement row of the key values when it is missing: the row is inserted with
// its key values and the table's defaults; an existing row is left alone.
void InsereComplementoDefaults(const QString& Tabela, const QStringList& Chaves, const QVariantList& Valores);
