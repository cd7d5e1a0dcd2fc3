// The municipality association wizard as a user drives it from Cadastros > Tabelas Auxiliares >
// Validação de Municípios: proposals, a manual choice, a municipality marked foreign, and the
// addresses of customers/suppliers, branches and persons rewritten.
#include "../shell/CadastrosMenuFixture.h"
#include "QXSControls.h"
#include "QXSProgress.h"
#include "TBdConvMunicipio.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

class ConvMunicipioMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    for (const char* m :
         {"('3550308', 'SP', 'São Paulo')", "('3509502', 'SP', 'Campinas')", "('3304557', 'RJ', 'Rio de Janeiro')"})
      Exec(QStringLiteral("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ") +
           QString::fromUtf8(m));
    // the progress window of the loading runs its work in its own loop
    FAnterior = SetModalFormHook([this](TForm* F) {
      if (qobject_cast<TfQXSProgress*>(F))
        return;
      if (FAnterior)
        FAnterior(F);
    });
  }
  void TearDown() override
  {
    SetModalFormHook(FAnterior);
    CadastrosMenu::TearDown();
  }
  // A customer of company 1 with its main address; the delivery and payment ones, when given.
  void Cliente(const QString& Codigo, const QVariant& Municipio, const QVariant& Estado, const QVariant& Cidade,
               const QVariantList& Pagamento = {})
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, CODMUNICIPIO, "
                                    "CODETD, CIDADE) VALUES (1, :1, :2, :3, 1, :4, :5, :6)"),
                     {Codigo, Codigo, Codigo, Municipio, Estado, Cidade});
    if (!Pagamento.isEmpty())
      ExecSQLCommandDB(Db,
                       QStringLiteral("UPDATE FCFO SET CODMUNICIPIOPGTO = :1, CODETDPGTO = :2, CIDADEPGTO = :3 WHERE "
                                      "CODCOLIGADA = 1 AND CODCFO = :4"),
                       {Pagamento.value(0), Pagamento.value(1), Pagamento.value(2), Codigo});
  }
  // "code/state/name" of an address of a customer ("" for null).
  QString Endereco(const QString& Codigo, const char* Colunas = "CODMUNICIPIO, CODETD, CIDADE")
  {
    auto q = OpenSQLQueryDB(
        Db, QStringLiteral("SELECT %1 FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = :1").arg(QLatin1String(Colunas)),
        {Codigo});
    return QStringLiteral("%1/%2/%3").arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString());
  }
  // The row of the wizard's list with the name (any case or accents) and state, current.
  static bool Linha(TfTBdConvMunicipio* W, const QString& Nome, const QVariant& Estado = QVariant())
  {
    TDataSet* d = W->CDSNotInGMunicipio;
    for (d->First(); !d->Eof(); d->Next())
      if (SemDiacriticos(d->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString())
                  .compare(SemDiacriticos(Nome), Qt::CaseInsensitive) == 0 &&
          (Estado.isNull() || d->FieldByName(QStringLiteral("CODETDMUNICIPIO"))->AsString() == Estado.toString()))
        return true;
    ADD_FAILURE() << "sem linha " << Nome.toStdString();
    return false;
  }
  // "new code/new state/new name/associated" of the current row.
  static QString Associacao(TfTBdConvMunicipio* W)
  {
    TDataSet* d = W->CDSNotInGMunicipio;
    return QStringLiteral("%1/%2/%3/%4")
        .arg(d->FieldByName(QStringLiteral("CODMUNICIPIONOVO"))->AsString(),
             d->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))->AsString(),
             d->FieldByName(QStringLiteral("NOMEMUNICIPIONOVO"))->AsString())
        .arg(d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->AsBoolean() ? 1 : 0);
  }
  // The command of the menu, shown once the wizard is registered.
  void Valida()
  {
    QAction* a = Frame->Item(QStringLiteral("mnuValidacaodeMunicpios"));
    ASSERT_TRUE(a && a->isVisible() && a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }

private:
  TModalFormHook FAnterior;
};

// Customers with "São Paulo" and "SAO PAULO" (one municipality, as the database compares
// names), a payment city typed by hand and a foreign city, a branch with its fiscal row and
// persons whose nationality names no official municipality: proposals by state and accent-free
// name, a manual choice and a foreign mark, then every address rewritten with the official
// code, state and name, and the persons' nationality kept.
TEST_P(ConvMunicipioMenu, MismatchedMunicipalitiesAreAssociatedAndRewrittenInEverySource)
{
  Cliente(QStringLiteral("C1"), QVariant(), QStringLiteral("SP"), QStringLiteral("São Paulo"));
  Cliente(QStringLiteral("C2"), QVariant(), QStringLiteral("SP"), QStringLiteral("SAO PAULO"),
          {QVariant(), QStringLiteral("SP"), QStringLiteral("Sampa")});
  Cliente(QStringLiteral("C3"), QVariant(), QVariant(), QStringLiteral("Lisboa"));
  // matches once its trailing blank is dropped
  Cliente(QStringLiteral("C4"), QStringLiteral("3509502"), QStringLiteral("SP"), QStringLiteral("Campinas "));
  for (int f : {5, 6})
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, CIDADE, ESTADO) VALUES "
                        "(1, %1, 'Serraria', 'Serraria', 'Sao Paulo', 'SP')")
             .arg(f));
  Exec(QStringLiteral("INSERT INTO DFILIAL (CODCOLIGADA, CODFILIAL) VALUES (1, 5)"));
  Exec(QStringLiteral("INSERT INTO XNACIONALIDADE (COD_NAC, DSC_NAC) VALUES (7, 'Rio')"));
  Exec(QStringLiteral("INSERT INTO XPESSOAFISICA (COD_PESS, COD_NAC) VALUES (70, 7)"));
  Exec(QStringLiteral("INSERT INTO XCLIENTEPESSOAFISICA (CODCOLIGADA, CODCFO, COD_NAC) VALUES (1, 'C1', 7)"));

  bool mostrou = false;
  When<TfTBdConvMunicipio>([&](TfTBdConvMunicipio* W) {
    mostrou = true;
    EXPECT_EQ(W->Caption(), QStringLiteral("Associando Municípios"));
    EXPECT_LE(W->width(), 1366);
    EXPECT_LE(W->height(), 768);
    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->Step1);
    // the lists' titles are words, never column names
    for (TQXSDBGrid* g : {W->grdNotInGMunicipio, W->grdGMunicipio})
      for (int i = 0; i < g->ColumnCount(); ++i)
        EXPECT_NE(g->Columns(i)->Title.Caption.trimmed(), g->Columns(i)->FieldName);
    // São Paulo (C1, C2 and the branch), Sampa, Lisboa, Rio (the persons, code 7)
    EXPECT_EQ(W->lblTotalRegistros->text(), QStringLiteral("Total de registros: 4"));
    EXPECT_EQ(W->lblTotalAtualizados->text(), QStringLiteral("Total de registros atualizados: 2"));
    const struct {
      const char* Nome;
      const char* Codigo;
      const char* Proposta;
    } propostas[] = {
        {"Sao Paulo", "", "3550308/SP/São Paulo/1"},
        {"Rio", "7", "3304557/RJ/Rio de Janeiro/1"},
        {"Sampa", "", "///0"},
        {"Lisboa", "", "///0"},
    };
    for (const auto& p : propostas) {
      ASSERT_TRUE(Linha(W, QString::fromUtf8(p.Nome)));
      EXPECT_EQ(W->CDSNotInGMunicipio->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString(),
                QLatin1String(p.Codigo));
      EXPECT_EQ(Associacao(W), QString::fromUtf8(p.Proposta)) << p.Nome;
    }
    // Sampa: Campinas found by its name typed in upper case, then associated
    ASSERT_TRUE(Linha(W, QStringLiteral("Sampa")));
    Digita(W->eProcurar, QStringLiteral("CAMP"));
    EXPECT_EQ(W->CDSGMunicipio->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString(), QStringLiteral("Campinas"));
    W->btnAtualizarDados->click();
    ASSERT_TRUE(Linha(W, QStringLiteral("Sampa")));
    EXPECT_EQ(Associacao(W), QStringLiteral("3509502/SP/Campinas/1"));
    // Lisboa marked foreign: no code, state "--", its own name
    ASSERT_TRUE(Linha(W, QStringLiteral("Lisboa")));
    W->cNACIONALIDADE->Button(1)->click();
    EXPECT_EQ(Associacao(W), QStringLiteral("/--/Lisboa/1"));
    EXPECT_EQ(W->lblTotalAtualizados->text(), QStringLiteral("Total de registros atualizados: 4"));

    W->btnNext->click();
    ASSERT_EQ(W->GetActivePage(), W->Step2);
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma a atualização dos dados de todos os municípios informados?"));
      W->btnConcluirAtualizacao->click();
    }
    EXPECT_TRUE(W->GravacaoFinal());
    EXPECT_FALSE(W->btnConcluirAtualizacao->isEnabled());
    // the persons' nationality still names no official municipality
    EXPECT_EQ(W->CDSNotInGMunicipio->RecordCount(), 1);
    W->btnNext->click();
    W->btnNext->click();
  });
  Valida();
  EXPECT_TRUE(mostrou);

  EXPECT_EQ(Endereco(QStringLiteral("C1")), QStringLiteral("3550308/SP/São Paulo"));
  EXPECT_EQ(Endereco(QStringLiteral("C2")), QStringLiteral("3550308/SP/São Paulo"));
  EXPECT_EQ(Endereco(QStringLiteral("C2"), "CODMUNICIPIOPGTO, CODETDPGTO, CIDADEPGTO"),
            QStringLiteral("3509502/SP/Campinas"));
  EXPECT_EQ(Endereco(QStringLiteral("C3")), QStringLiteral("/--/Lisboa"));
  EXPECT_EQ(Endereco(QStringLiteral("C4")), QStringLiteral("3509502/SP/Campinas "));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME || '/' || NACIONAL FROM GETD WHERE CODETD = '--'")).toString(),
            QStringLiteral("Outro/N"));
  // the branch with its fiscal row only
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODMUNICIPIO || '/' || ESTADO || '/' || CIDADE FROM GFILIAL WHERE "
                                 "CODCOLIGADA = 1 AND CODFILIAL = 5"))
                .toString(),
            QStringLiteral("3550308/SP/São Paulo"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COALESCE(CODMUNICIPIO, '') || '/' || CIDADE FROM GFILIAL WHERE "
                                 "CODCOLIGADA = 1 AND CODFILIAL = 6"))
                .toString(),
            QStringLiteral("/Sao Paulo"));
  // the persons take the municipality and keep their nationality
  for (const char* p : {"XPESSOAFISICA", "XCLIENTEPESSOAFISICA"})
    EXPECT_EQ(Valor(QStringLiteral("SELECT CODMUNICIPIO || '/' || CODETDMUNICIPIO || '/' || COD_NAC FROM %1")
                        .arg(QLatin1String(p)))
                  .toString(),
              QStringLiteral("3304557/RJ/7"))
        << p;
}

// A foreign mark switched back to national undoes the association without taking the official
// row; a save in which one row fails commits the other, counts the error and reloads the list.
TEST_P(ConvMunicipioMenu, AFailedRowIsCountedAndTheOthersAreSaved)
{
  // a municipality whose state is not registered: the customer's address cannot take it
  Exec(QStringLiteral(
      "INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('9999', 'ZZ', 'Zeta')"));
  Cliente(QStringLiteral("C1"), QVariant(), QStringLiteral("SP"), QStringLiteral("Sao Paulo"));
  Cliente(QStringLiteral("C2"), QVariant(), QVariant(), QStringLiteral("Zeta"));
  bool mostrou = false;
  When<TfTBdConvMunicipio>([&](TfTBdConvMunicipio* W) {
    mostrou = true;
    W->btnNext->click();
    ASSERT_TRUE(Linha(W, QStringLiteral("Zeta")));
    EXPECT_EQ(Associacao(W), QStringLiteral("9999/ZZ/Zeta/1"));
    W->cNACIONALIDADE->Button(1)->click();
    EXPECT_EQ(Associacao(W), QStringLiteral("/--/Zeta/1"));
    EXPECT_EQ(W->Associados(), 2);
    W->cNACIONALIDADE->Button(0)->click();
    EXPECT_EQ(Associacao(W), QStringLiteral("///0"));
    EXPECT_EQ(W->Associados(), 1);
    EXPECT_EQ(W->lblTotalAtualizados->text(), QStringLiteral("Total de registros atualizados: 1"));
    // associated again with the official row, then undone and done once more
    W->CDSNotInGMunicipio->Post();
    ASSERT_TRUE(Linha(W, QStringLiteral("Zeta")));
    ASSERT_TRUE(W->CDSGMunicipio->Locate(QStringLiteral("CODMUNICIPIO"), QStringLiteral("9999")));
    W->btnAtualizarDados->click();
    ASSERT_TRUE(Linha(W, QStringLiteral("Zeta")));
    W->btmDesassociar->click();
    EXPECT_EQ(Associacao(W), QStringLiteral("///0"));
    EXPECT_EQ(W->Associados(), 1);
    ASSERT_TRUE(W->CDSGMunicipio->Locate(QStringLiteral("CODMUNICIPIO"), QStringLiteral("9999")));
    W->btnAtualizarDados->click();
    EXPECT_EQ(W->Associados(), 2);
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Atenção! Uma vez salvas, estas alterações não poderão ser desfeitas.\rConfirma "
                                     "a atualização dos dados dos municípios associados? "));
      s.Answer(mrOk,
               QStringLiteral("Erro na atualização dos dados. Ocorreram 1 erros ao atualizar os municípios na base."));
      W->btnSalvarAlteracoes->click();
    }
    // reloaded: the failed row is proposed again
    EXPECT_EQ(W->lblTotalRegistros->text(), QStringLiteral("Total de registros: 1"));
    ASSERT_TRUE(Linha(W, QStringLiteral("Zeta")));
    EXPECT_EQ(Associacao(W), QStringLiteral("9999/ZZ/Zeta/1"));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Conversor de Municípios?"));
    W->btnCancel->click();
  });
  Valida();
  EXPECT_TRUE(mostrou);
  EXPECT_EQ(Endereco(QStringLiteral("C1")), QStringLiteral("3550308/SP/São Paulo"));
  EXPECT_EQ(Endereco(QStringLiteral("C2")), QStringLiteral("//Zeta"));
}

// Unsaved associations are offered for saving when the timer runs out; after the final save,
// going back to the association page starts over from what is still inconsistent.
TEST_P(ConvMunicipioMenu, TheTimerOffersTheSaveAndBackAfterTheFinalSaveReloads)
{
  Cliente(QStringLiteral("C1"), QVariant(), QStringLiteral("SP"), QStringLiteral("Sao Paulo"));
  Cliente(QStringLiteral("C2"), QVariant(), QStringLiteral("SP"), QStringLiteral("Sampa"));
  bool mostrou = false;
  When<TfTBdConvMunicipio>([&](TfTBdConvMunicipio* W) {
    mostrou = true;
    EXPECT_TRUE(W->timer->isActive());
    EXPECT_EQ(W->timer->interval(), 30 * 60 * 1000);
    W->btnNext->click();
    EXPECT_EQ(W->Associados(), 1);
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Atenção! Foram realizadas diversas associações de municípios, \rporém estas "
                                     "alterações ainda não foram salvas no banco de dados.\rDeseja salvar as "
                                     "alterações realizadas até então?\r(Uma vez salvas, estas alterações não "
                                     "poderão ser desfeitas)."));
      W->timer->start(1);
      // the handler sets the half hour again once it has asked
      EXPECT_TRUE(QTest::qWaitFor([&] { return W->timer->interval() == 30 * 60 * 1000; }, 10000));
    }
    EXPECT_EQ(Endereco(QStringLiteral("C1")), QStringLiteral("3550308/SP/São Paulo"));
    EXPECT_EQ(W->timer->interval(), 30 * 60 * 1000);
    EXPECT_EQ(W->lblTotalRegistros->text(), QStringLiteral("Total de registros: 1"));
    EXPECT_EQ(W->lblTotalAtualizados->text(), QStringLiteral("Total de registros atualizados: 0"));
    // the conclusion with Sampa still unassociated names what is left
    W->btnNext->click();
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Atenção! Ainda existe(m) 1 município(s) a ser(em) atualizado(s). \rAo concluir "
                                     "a atualização dos municípios, ainda existirão dados inconsistentes na base "
                                     "\rreferentes aos municípios cadastrados.\rConfirma a atualização de somente "
                                     "estes municípios?"));
      W->btnConcluirAtualizacao->click();
    }
    EXPECT_TRUE(W->GravacaoFinal());
    Exec(QStringLiteral("UPDATE FCFO SET CIDADE = 'Campinas', CODMUNICIPIO = '3509502' WHERE CODCFO = 'C2'"));
    Cliente(QStringLiteral("C3"), QVariant(), QVariant(), QStringLiteral("Lisboa"));
    W->btnBack->click();
    ASSERT_EQ(W->GetActivePage(), W->Step1);
    EXPECT_FALSE(W->GravacaoFinal());
    EXPECT_TRUE(W->btnConcluirAtualizacao->isEnabled());
    EXPECT_EQ(W->lblTotalRegistros->text(), QStringLiteral("Total de registros: 1"));
    ASSERT_TRUE(Linha(W, QStringLiteral("Lisboa")));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Tem certeza que deseja sair do Conversor de Municípios?"));
    W->btnCancel->click();
  });
  Valida();
  EXPECT_TRUE(mostrou);
}

// With every municipality matching the official table the command says so and opens nothing.
TEST_P(ConvMunicipioMenu, NothingInconsistentGivesTheMessage)
{
  // names compared in upper case; a blank name without code is no municipality
  Cliente(QStringLiteral("C1"), QStringLiteral("3509502"), QStringLiteral("SP"), QStringLiteral("CAMPINAS"));
  Cliente(QStringLiteral("C2"), QVariant(), QVariant(), QStringLiteral("  "));
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("Não há inconsistência no cadastro de municípios."));
  Valida();
}

QX_INSTANTIATE_DB_TEST(ConvMunicipioMenu);

}  // namespace
