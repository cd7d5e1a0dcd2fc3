/*
 * Builds the text of an EDatabaseError from a failed write's message by finding which foreign key
 * the message mentions. The rule for the table says whose constraints to gather; their names and
 * dictionary descriptions go into two lists that share one index. For tables with a prefix, the
 * descriptions of constraints to the optional tables are then rewritten. The message is searched
 * last, so it sees the finished descriptions. Every path through Trata ends in a throw.
 */
#include "MDuTrataErro.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include <algorithm>
#include <QtCore/QStringList>

namespace {

// The tables whose constraints are gathered for a table, and the prefix of its constraints
// to the optional classification tables.
struct TTrataErroRegra {
  const char* Tabela;
  QStringList Tabelas;
  // Null when the table's descriptions are used as read, without the optional table names.
  const char* Prefixo;
};

const TTrataErroRegra* TrataErroRegra(const QString& Tabela)
{
  // Static, so the pointer handed out stays valid after the return. The name comparison ignores
  // case: "tprd" finds the TPRD rule.
  static const QList<TTrataErroRegra> regras{
      {"TPRD", {QStringLiteral("TPRD"), QStringLiteral("TPRDCONT")}, "FKTPRD"},
      {"TFAB", {QStringLiteral("TFAB")}, "FKTFAB"},
      {"TRPR", {QStringLiteral("TRPR"), QStringLiteral("TRPRCONT")}, nullptr},
      {"TTRA", {QStringLiteral("TTRA"), QStringLiteral("TTRACONT")}, nullptr},
      {"TVEN", {QStringLiteral("TVEN")}, nullptr},
      {"TTMV", {QStringLiteral("TTMV")}, "FKTTMV"},
      {"TCPG", {QStringLiteral("TCPG")}, nullptr},
      {"TMEN", {QStringLiteral("TMEN")}, nullptr},
      {"TTRIBUTACAOECF", {QStringLiteral("TTRIBUTACAOECF")}, nullptr},
      {"TTB1", {QStringLiteral("TTB1")}, nullptr},
      {"TTB2", {QStringLiteral("TTB2")}, nullptr},
      {"TTB3", {QStringLiteral("TTB3")}, nullptr},
      {"TTB4", {QStringLiteral("TTB4")}, nullptr},
      {"TTB5", {QStringLiteral("TTB5")}, nullptr},
  };
  for (const TTrataErroRegra& r : regras)
    if (Tabela.compare(QLatin1String(r.Tabela), Qt::CaseInsensitive) == 0)
      return &r;
  return nullptr;
}

class TTrataMensagemErro {
public:
  TTrataMensagemErro(const QString& Chave, const QString& Tabela, const QString& Mensagem)
      : FChave(Chave), FTabela(Tabela), FMensagem(Mensagem)
  {}

  [[noreturn]] void Trata()
  {
    if (const TTrataErroRegra* regra = TrataErroRegra(FTabela)) {
      for (const QString& t : regra->Tabelas)
        Carrega(t);
      if (regra->Prefixo)
        TabelasOpcionais(QLatin1String(regra->Prefixo));
    }
    // A table without a rule, or one whose foreign keys have no description, gives the database
    // message unchanged, and FChave is not added to it.
    if (FNomes.isEmpty())
      throw EDatabaseError(FMensagem);
    QString descricao;
    // The first name contained in the message wins, so the order in which Carrega appended the
    // names decides between overlapping ones.
    for (int i = 0; i < FNomes.size(); ++i)
      if (FMensagem.contains(FNomes.at(i), Qt::CaseInsensitive)) {
        descricao = FDescricoes.at(i);
        break;
      }
    if (!FChave.isEmpty())
      throw EDatabaseError(QStringLiteral("Erro ao copiar registro nº  ") + FChave + QStringLiteral("  na tabela ") +
                           FTabela + QStringLiteral(". ") + u'\r' +
                           QStringLiteral("Código incorreto para a informação ") + descricao + u'.');
    throw EDatabaseError(QStringLiteral("Erro na tabela ") + FTabela +
                         QStringLiteral(". Código incorreto para a informação ") + descricao + u'.');
  }

private:
  // The foreign keys of a table whose referenced table has its description in the dictionary.
  void Carrega(const QString& Tabela)
  {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // The catalogue and GCAMPOS are both read through this connection, so it is opened here if it
    // is not yet open.
    if (!db->Connected())
      db->Open();
    // by name descending, so that a longer name is found before its start
    QList<TForeignKey> chaves = db->Backend()->ForeignKeys(Tabela);
    std::sort(chaves.begin(), chaves.end(), [](const TForeignKey& A, const TForeignKey& B) { return A.Name > B.Name; });
    for (const TForeignKey& k : chaves) {
      const QVariant d =
          ExecSQLValorDB(db, QStringLiteral("SELECT DESCRICAO FROM GCAMPOS WHERE TABELA = :TABELA AND COLUNA = '#'"),
                         {k.Referenced}, QVariant());
      // Skipping the key before either append keeps FNomes and FDescricoes the same length.
      if (d.isNull())
        continue;
      FNomes << k.Name;
      FDescricoes << d.toString();
    }
  }

  // A constraint to optional table n shows the user's name of that table.
  void TabelasOpcionais(const QString& Prefixo)
  {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    for (int n = 1; n <= 5; ++n) {
      // For prefix "FKTPRD" and n = 3 the name sought is "FKTPRD_TTB3"; a constraint that was not
      // gathered is passed over.
      const int i = FNomes.indexOf(Prefixo + QStringLiteral("_TTB") + QString::number(n));
      if (i < 0)
        continue;
      QString nome;
      if (par) {
        switch (n) {
        case 1: nome = par->NomeTabEstoque1(); break;
        case 2: nome = par->NomeTabEstoque2(); break;
        case 3: nome = par->NomeTabEstoque3(); break;
        case 4: nome = par->NomeTabEstoque4(); break;
        default: nome = par->NomeTabEstoque5(); break;
        }
      }
      // With the user's name "Marca" and the description "Tabela 1" the text becomes "[ Marca -
      // Tabela 1 ]". Without parameters the name part stays empty.
      FDescricoes[i] = QStringLiteral("[ ") + nome + QStringLiteral(" - ") + FDescricoes.at(i) + QStringLiteral(" ]");
    }
  }

  QString FChave, FTabela, FMensagem;
  // Parallel lists: FDescricoes.at(i) belongs to the constraint FNomes.at(i).
  QStringList FNomes, FDescricoes;
};

}  // namespace

void TrataErroCopia(const QString& Chave, const QString& Mensagem, const QString& Tabela)
{
  TTrataMensagemErro(Chave, Tabela, Mensagem).Trata();
}

void TrataErro(const QString& Mensagem, const QString& Tabela) { TrataErroCopia(QString(), Mensagem, Tabela); }
