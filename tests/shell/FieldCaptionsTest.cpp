// The words a user reads for the columns of the registry windows: list headers, the
// lists' search field and the field messages carry the data dictionary's captions, and a
// label set in code stays.
#include "RegistryWindowsFixture.h"
#include "CadastrosShell.h"
#include "Coligada.h"
#include "Filial.h"
#include "PLSeguranca.h"
#include "PLmSecurity.h"
#include "PLmPlenorb.h"
#include "QXSControls.h"
#include "QXSDataLkp.h"
#include "QXSDictionary.h"
#include "QXSMDI.h"
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QToolButton>

namespace {

class FieldCaptions : public RegistryWindows {
protected:
  void TearDown() override
  {
    ClearDictionaryCaptions();
    RegistryWindows::TearDown();
  }
  // The titles the list's grid shows, in order.
  static QStringList Titulos(TfQXSView* V)
  {
    QStringList out;
    QAbstractItemModel* m = V->Grid->model();
    for (int i = 0; i < m->columnCount(); ++i)
      out << m->headerData(i, Qt::Horizontal).toString();
    return out;
  }
  static QStringList Procura(TfQXSView* V)
  {
    QStringList out;
    for (int i = 0; i < V->eProcurarPor->count(); ++i)
      out << V->eProcurarPor->itemText(i);
    return out;
  }
  // Texts that are a column's name (upper case, no blank) rather than words.
  static QStringList NomesDeColuna(const QStringList& Textos)
  {
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_]+$"));
    QStringList out;
    for (const QString& t : Textos)
      if (nome.match(t.trimmed()).hasMatch() && t.trimmed() != QLatin1String("CEP") &&
          t.trimmed() != QLatin1String("CNPJ") && t.trimmed() != QLatin1String("CPF"))
        out << t;
    return out;
  }
  void Legenda(const char* Tabela, const char* Coluna, const QString& Texto)
  {
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE GCAMPOS SET DESCRICAO = :1 WHERE TABELA = :2 AND COLUNA = :3"),
                     {Texto, QString::fromLatin1(Tabela), QString::fromLatin1(Coluna)});
  }
};

// The branch list titles its columns and offers its search fields by the dictionary's
// captions; a branch saved without its state is refused by one message that names the
// field by its caption.
TEST_P(FieldCaptions, BranchListAndMessagesSpeakOfCaptions)
{
  Legenda("GFILIAL", "CONTATO", QStringLiteral("Pessoa de Contato"));
  ClearDictionaryCaptions();
  Menu("mnuFiliais");
  ASSERT_TRUE(fvFilial);
  const QStringList titulos = Titulos(fvFilial);
  EXPECT_EQ(NomesDeColuna(titulos), QStringList()) << titulos.join(u'|').toStdString();
  // the list is ordered by the code: its title carries one mark
  for (const char* t : {"Código (1) ", "Nome Fantasia", "CNPJ", "Razão Social", "Inscrição Estadual", "Telefone",
                        "E-mail", "Número", "Estado", "País", "CEP", "Pessoa de Contato"})
    EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t << ": " << titulos.join(u'|').toStdString();
  const QStringList procura = Procura(fvFilial);
  EXPECT_EQ(NomesDeColuna(procura), QStringList()) << procura.join(u'|').toStdString();
  for (const char* t : {"Código", "Nome Fantasia", "Inscrição Estadual", "Pessoa de Contato"})
    EXPECT_TRUE(procura.contains(QString::fromUtf8(t))) << t << ": " << procura.join(u'|').toStdString();

  Clica(fvFilial->btnNovo);
  QPointer<TfdFilial> f = fdFilial;
  ASSERT_TRUE(f);
  Digita(f->cCODFILIAL, QStringLiteral("1"));
  Digita(f->findChild<TQXSDBEdit*>(QStringLiteral("cNOME")), QStringLiteral("Serraria Matriz"));
  Digita(f->cCGC, QStringLiteral("11222333000181"));
  const qsizetype mark = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("O campo 'Estado' deve ter um valor"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Dialogos(mark), QStringList{QStringLiteral("O campo 'Estado' deve ter um valor")});
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL")).toInt(), 0);
}

// The company list and form: a label set in code stays whatever the dictionary says, the
// others follow the dictionary, in the titles, the search field and the messages.
TEST_P(FieldCaptions, CompanyLabelsSetInCodeStay)
{
  Legenda("GCOLIGADA", "CODCOLIGADA", QStringLiteral("Número da Coligada"));
  Legenda("GCOLIGADA", "NOMEFANTASIA", QStringLiteral("Nome de Fantasia"));
  Legenda("GCOLIGADA", "NOME", QStringLiteral("Razão Social da Coligada"));
  ClearDictionaryCaptions();
  Menu("mnuColigadas");
  QPointer<TfvColig> lista = fvColig;
  ASSERT_TRUE(lista);
  const QStringList titulos = Titulos(lista);
  EXPECT_EQ(NomesDeColuna(titulos), QStringList()) << titulos.join(u'|').toStdString();
  EXPECT_EQ(titulos.mid(0, 5),
            (QStringList{QStringLiteral("Código (1) "), QStringLiteral("Nome Fantasia"), QStringLiteral("CNPJ/CPF"),
                         QStringLiteral("Razão Social da Coligada"), QStringLiteral("Inscrição Estadual")}));
  const QStringList procura = Procura(lista);
  EXPECT_EQ(NomesDeColuna(procura), QStringList()) << procura.join(u'|').toStdString();
  EXPECT_TRUE(procura.contains(QStringLiteral("Razão Social da Coligada"))) << procura.join(u'|').toStdString();
  EXPECT_FALSE(procura.contains(QStringLiteral("Número da Coligada")));
  EXPECT_FALSE(procura.contains(QStringLiteral("Nome de Fantasia")));

  Clica(lista->btnNovo);
  QPointer<TfdColig> f = fdColig;
  ASSERT_TRUE(f);
  const struct {
    const char* Campo;  // typed before saving
    const char* Texto;
    const char* Mensagem;
  } passos[] = {{nullptr, nullptr, "O campo 'Nome Fantasia' deve ter um valor"},
                {"cNOMEFANTASIA", "Pedreira Norte", nullptr},
                {"cCGC", "11222333000181", "O campo 'Razão Social da Coligada' deve ter um valor"}};
  for (const auto& p : passos) {
    if (p.Campo) {
      auto* controle = f->findChild<QWidget*>(QString::fromLatin1(p.Campo));
      ASSERT_TRUE(controle) << p.Campo;
      Digita(controle, QString::fromUtf8(p.Texto));
    }
    if (!p.Mensagem)
      continue;
    const qsizetype mark = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("deve ter um valor"));
    Clica(f->btnSalvar);
    EXPECT_EQ(Dialogos(mark), QStringList{QString::fromUtf8(p.Mensagem)});
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toInt(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(FieldCaptions);
