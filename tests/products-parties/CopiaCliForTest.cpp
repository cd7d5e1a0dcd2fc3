// The copy of customers/suppliers into another company, driven from the edit form that
// Cadastros > Clientes / Fornecedores opens, through the copy dialog of its toolbar.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "DlgGFiltros.h"
#include "MDParametros.h"
#include "MDdCFO.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSParam.h"
#include "QXSTextEditor.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <memory>

namespace {

const QString kPergunta = QStringLiteral("Deseja continuar o processamento?");

class CopiaCliFor : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FParametros = *ParametrosPecuno();
    CadastrosMenu::SetUp();
    SegundaColigada(true);
    QFile::remove(TdmCFOExt::ArquivoLogCopia());
  }
  void TearDown() override
  {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfQXSTextEditor*>(w))
        delete w;
    CadastrosMenu::TearDown();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    LimpaParametrosGerais();
  }
  static void Parametros(const std::function<void(TPECXParametros*)>& Altera)
  {
    Altera(ParametrosPecuno());
    GravaParametrosPecuno();
  }
  void Parte(int Coligada, const char* Codigo, const char* Nome = "Pedreira")
  {
    Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, IDCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR, "
                        "ATIVO) VALUES (%1, '%2', 900, '%3 %2', '%3 %2', 1, 'J', 1)")
             .arg(Coligada)
             .arg(QLatin1String(Codigo), QLatin1String(Nome)));
  }
  // C0001 of company 1 with contacts, payment data, defaults, allocations and accounting
  // links, one of them to an account of company 0; the registries they name exist in both
  // companies, the account 1.1.01 in company 2 only with ContaNaDestino.
  void Cliente(bool ContaNaDestino)
  {
    Parametros([](TPECXParametros* P) {
      P->IntegracaoQXRatium = true;
      P->UsarPagEletronico = true;
    });
    Parte(1, "C0001");
    Parte(1, "C0002");
    for (int c : {1, 2}) {
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (%1, 7, 'Serraria', "
                          "'Serraria')")
               .arg(c));
      Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (%1, '01', "
                          "'Extração', '1')")
               .arg(c));
      Exec(QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (%1, 7, 'D7', "
                          "'Corte')")
               .arg(c));
      Exec(QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (%1, "
                          "'G1', 'Vendas', 'R1', 1)")
               .arg(c));
      if (c == 1 || ContaNaDestino)
        Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (%1, "
                            "'1.1.01', 'Clientes', '1', 1)")
                 .arg(c));
    }
    Exec(
        QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO, ANALITICA) VALUES (0, '9.1', "
                       "'Do grupo', '0', 1)"));
    Exec(
        QStringLiteral("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO, ANALITICA) VALUES (0, "
                       "'G0', 'Do grupo', 'R0', 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'C0001', 1, 'Ana "
                       "Souza'), (1, 'C0001', 2, 'Rui Lima')"));
    Exec(
        QStringLiteral("INSERT INTO FDADOSPGTO (CODCOLIGADA, CODCFO, IDPGTO, DESCRICAO) VALUES (1, 'C0001', 1, "
                       "'Conta principal')"));
    Exec(
        QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODFILIAL, CODCOLCXA, CODCXA) VALUES "
                       "(1, 1, 'C0001', 7, 1, 'CX1')"));
    Exec(
        QStringLiteral("INSERT INTO FCFORATCCU (CODCOLIGADA, IDCFORATCCU, CODCFO, CODCOLCFO, CODCCUSTO, PERCENTUAL) "
                       "VALUES (1, 5, 'C0001', 1, '01', 100)"));
    Exec(
        QStringLiteral("INSERT INTO FCFORATDEP (CODCOLIGADA, IDCFORATDEP, CODCFO, CODCOLCFO, CODFILIAL, "
                       "CODDEPARTAMENTO, PERCENTUAL) VALUES (1, 6, 'C0001', 1, 7, 'D7', 100)"));
    Exec(
        QStringLiteral("INSERT INTO FCFOCONT (CODCOLIGADA, IDCFOCONT, CODCOLCFO, CODCFO, TIPO, PAGREC, PERCENTUAL, "
                       "CODCOLCONTA, CODCONTA) VALUES (1, 10, 1, 'C0001', 1, 1, 100, 1, '1.1.01'), (1, 11, 1, "
                       "'C0001', 2, 1, 100, 0, '9.1')"));
    Exec(
        QStringLiteral("INSERT INTO FCFORAT (CODCOLIGADA, IDCFOCONT, TIPO, PAGREC, CODCOLCFO, CODCFO, CODCOLCONTA, "
                       "CODCONTA, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL) VALUES (1, 10, 1, 1, 1, 'C0001', 1, "
                       "'1.1.01', 1, 'G1', 70), (1, 10, 1, 1, 1, 'C0001', 1, '1.1.01', 0, 'G0', 30)"));
  }
  // The edit form of a party, from the list that Cadastros > Clientes / Fornecedores opens.
  TfdMDCFO* Edita(const char* Codigo)
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    if (!l)
      return nullptr;
    EXPECT_TRUE(l->GetDataSet()->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(Codigo)));
    return Clica<TfdMDCFO>(l, "btnEditar");
  }
  // The toolbar's copy into company 2: Todos copies every row, Sobrepoe chooses to write
  // over rows the target has; Falha is the message a failed single copy shows, Respostas
  // answer the questions after failed rows.
  void Copia(TfdMDCFO* F, bool Todos, bool Sobrepoe, const QString& Falha = QString(), const QList<int>& Respostas = {})
  {
    ASSERT_TRUE(F->btnCopiarRegistros->isVisible());
    ASSERT_TRUE(F->btnCopiarRegistros->isEnabled());
    When<TfQXSCopy>([this, Todos, Sobrepoe, Falha, Respostas](TfQXSCopy* D) {
      ASSERT_EQ(D->eColigadas->count(), 1);
      D->eColigadas->item(0)->setCheckState(Qt::Checked);
      D->eCopiar->findChildren<QRadioButton*>().at(Todos ? 1 : 0)->click();
      D->eSeExistir->findChildren<QRadioButton*>().at(Sobrepoe ? 1 : 0)->click();
      Base->Answer(mrYes, QStringLiteral("Confirma a cópia do(s) registro(s)?"));
      if (!Falha.isEmpty())
        Base->Answer(mrOk, Falha);
      for (int r : Respostas)
        Base->Answer(r, kPergunta);
      D->btnOK->click();
      // a failure keeps the dialog open
      if (!Falha.isEmpty()) {
        EXPECT_EQ(D->ModalResult(), mrNone);
        D->btnCancelar->click();
      }
    });
    F->btnCopiarRegistros->click();
    QCoreApplication::processEvents();
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // Rows of each table of the customer/supplier C0001 in company 2.
  QString NaDestino()
  {
    QStringList l;
    for (const char* t : {"FCFO", "FCFOCONTATO", "FDADOSPGTO"})
      l << Linhas(
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 2 AND CODCFO = 'C0001'").arg(QLatin1String(t)));
    for (const char* t : {"FCFODEF", "FCFORATCCU", "FCFORATDEP", "FCFOCONT"})
      l << Linhas(
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLCFO = 2 AND CODCFO = 'C0001'").arg(QLatin1String(t)));
    return l.join(u' ');
  }

private:
  TPECXParametros FParametros;
};

// The current customer goes with every detail: contacts, payment data and defaults under
// the target company, allocations with identifiers of the target's counters, links with new
// identifiers and their account allocations after them; accounts of the target company
// move, those of company 0 stay in 0. Only the current row goes, even when the dialog asks
// to write over rows of the target; the source is left as it was.
TEST_P(CopiaCliFor, OneCustomerGoesWithAllItsDetails)
{
  Cliente(true);
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  Copia(f, false, true);

  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCFO, NOMEFANTASIA FROM FCFO WHERE CODCOLIGADA = 2")),
            "C0001,Pedreira C0001");
  const QString idCfo = Linhas(QStringLiteral("SELECT IDCFO FROM FCFO WHERE CODCOLIGADA = 2"));
  EXPECT_NE(idCfo, "900");
  EXPECT_EQ(idCfo, Linhas(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 0 AND CODSISTEMA = 'F' "
                                         "AND CODAUTOINC = 'IDCFO'")));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, IDCONTATO, NOME FROM FCFOCONTATO WHERE CODCOLIGADA = 2 "
                                  "ORDER BY IDCONTATO")),
            "2,C0001,1,Ana Souza;2,C0001,2,Rui Lima");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDPGTO, DESCRICAO FROM FDADOSPGTO WHERE CODCOLIGADA = 2")),
            "1,Conta principal");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLCFO, CODCFO, CODFILIAL, CODCOLCXA, CODCXA FROM FCFODEF WHERE "
                                  "CODCOLIGADA = 2")),
            "2,C0001,7,2,CX1");
  const auto contador = [this](const char* Nome) {
    return Linhas(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 2 AND CODSISTEMA = 'F' AND "
                                 "CODAUTOINC = '%1'")
                      .arg(QLatin1String(Nome)));
  };
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDCFORATCCU, CODCOLCFO, CODCCUSTO FROM FCFORATCCU WHERE CODCOLIGADA = 2")),
            contador("IDCFORATCCU") + ",2,01");
  EXPECT_EQ(Linhas(
                QStringLiteral("SELECT IDCFORATDEP, CODCOLCFO, CODDEPARTAMENTO FROM FCFORATDEP WHERE CODCOLIGADA = 2")),
            contador("IDCFORATDEP") + ",2,D7");

  const QString vinculos = Linhas(QStringLiteral(
      "SELECT TIPO, CODCOLCFO, CODCOLCONTA, CODCONTA FROM FCFOCONT WHERE CODCOLIGADA = 2 ORDER BY TIPO"));
  EXPECT_EQ(vinculos, "1,2,2,1.1.01;2,2,0,9.1");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(DISTINCT IDCFOCONT) FROM FCFOCONT WHERE CODCOLIGADA = 2 AND IDCFOCONT "
                                  "NOT IN (10, 11)")),
            "2");
  EXPECT_EQ(Linhas(
                QStringLiteral("SELECT R.CODCOLCFO, R.CODCOLCONTA, R.CODCOLCONTAGER, R.CODCONTAGER, CAST(R.PERCENTUAL "
                               "AS INTEGER) FROM FCFORAT R JOIN FCFOCONT C ON C.CODCOLIGADA = R.CODCOLIGADA AND "
                               "C.IDCFOCONT = R.IDCFOCONT AND C.TIPO = 1 WHERE R.CODCOLIGADA = 2 ORDER BY "
                               "R.CODCONTAGER")),
            "2,2,0,G0,30;2,2,2,G1,70");

  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCOLIGADA = 2 AND CODCFO = 'C0002'")), "0");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FCFOCONT WHERE CODCOLIGADA = 1")), "2");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FCFORAT WHERE CODCOLIGADA = 1")), "2");
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("C0001"));
}

// A copy that fails shows why and leaves nothing of the customer in the target company: a
// shared row is refused, a code the target has keeps the target's row, and a detail whose
// account the target lacks undoes the row and the details written before it.
TEST_P(CopiaCliFor, AFailedCopyLeavesNothingOfTheCustomer)
{
  const QString naoCopiou =
      QStringLiteral("Não foi possível copiar o Cliente / Fornecedor \"C0001\" para a Coligada \"2\".");
  const struct {
    const char* Caso;
    const char* Codigo;
    bool ContaNaDestino;
    bool JaNaDestino;
    QString Mensagem;
    QString Causa;
  } casos[] = {
      {"compartilhado", "G0001", true, false,
       QStringLiteral("Cliente / Fornecedor Global não pode ser copiado entre Coligadas."), QString()},
      {"código na destino", "C0001", true, true, naoCopiou,
       QStringLiteral("O código do cliente/fornecedor já está cadastrado.")},
      {"conta ausente na destino", "C0001", false, false, naoCopiou, QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Cliente(c.ContaNaDestino);
    Parametros([](TPECXParametros* P) { P->AceitaCfoGlobal = true; });
    Parte(0, "G0001", "Grupo");
    if (c.JaNaDestino)
      Parte(2, "C0001", "Outra");
    TfdMDCFO* f = Edita(c.Codigo);
    ASSERT_TRUE(f);
    const qsizetype marca = Base->Shown().size();
    Copia(f, false, false, c.Mensagem);
    ASSERT_GT(Base->Shown().size(), marca + 1);
    const QString mostrada = Base->Shown().at(marca + 1).Text;
    if (!c.Causa.isEmpty()) {
      EXPECT_TRUE(mostrada.contains(c.Causa)) << mostrada.toStdString();
    }
    EXPECT_EQ(NaDestino(), c.JaNaDestino ? "1 0 0 0 0 0 0" : "0 0 0 0 0 0 0");
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCOLIGADA = 2 AND CODCFO = 'G0001'")), "0");
    if (c.JaNaDestino) {
      EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME FROM FCFO WHERE CODCOLIGADA = 2")), "Outra C0001");
    }

    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      s->widget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (const char* t :
         {"FCFORAT", "FCFOCONT", "FCFORATCCU", "FCFORATDEP", "FCFODEF", "FDADOSPGTO", "FCFOCONTATO", "FCFO"})
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Exec(QStringLiteral("DELETE FROM CCONTA WHERE CODCONTA IN ('1.1.01', '9.1')"));
    Exec(QStringLiteral("DELETE FROM CGERENCIA WHERE CODCONTA IN ('G0', 'G1')"));
    Exec(QStringLiteral("DELETE FROM GDEPTO WHERE CODDEPARTAMENTO = 'D7'"));
    Exec(QStringLiteral("DELETE FROM GCCUSTO WHERE CODCCUSTO = '01'"));
    Exec(QStringLiteral("DELETE FROM GFILIAL WHERE CODFILIAL = 7"));
  }
}

// Copying every row goes on after a failure as the user answers: "yes to all" asks no more,
// "yes" asks at each failure, "no" stops. Every failure is listed in LOGTEXTO.TXT under the
// installation, with its separator and the count, and the list opens in the text window;
// the form is back on the row it showed.
TEST_P(CopiaCliFor, CopyingEveryRowListsTheFailuresInTheLog)
{
  Parametros([](TPECXParametros* P) { P->AceitaCfoGlobal = true; });
  Parte(0, "G0001", "Grupo");
  for (const char* c : {"C0001", "C0002", "C0003"})
    Parte(1, c);
  const struct {
    const char* Caso;
    QList<int> Respostas;
    int Erros;
  } casos[] = {
      {"sim para todos", {mrYesToAll}, 2},
      {"sim", {mrYes, mrYes}, 2},
      {"não", {mrNo}, 1},
  };
  TfdMDCFO* f = Edita("C0002");
  ASSERT_TRUE(f);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Exec(QStringLiteral("DELETE FROM FCFO WHERE CODCOLIGADA = 2"));
    Parte(2, "C0002", "Outra");
    QFile::remove(TdmCFOExt::ArquivoLogCopia());
    const qsizetype marca = Base->Shown().size();
    Copia(f, true, false, QString(), c.Respostas);
    int perguntas = 0;
    for (qsizetype i = marca; i < Base->Shown().size(); ++i)
      perguntas += Base->Shown().at(i).Text.contains(kPergunta);
    EXPECT_EQ(perguntas, int(c.Respostas.size()));
    if (c.Erros == 2) {
      EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCFO, NOME FROM FCFO WHERE CODCOLIGADA = 2 ORDER BY CODCFO")),
                "C0001,Pedreira C0001;C0002,Outra C0002;C0003,Pedreira C0003");
    }

    QFile log(TdmCFOExt::ArquivoLogCopia());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    const QString tracos = QString(132, u'-');
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Erros na Cópia de Clientes / Fornecedores entre Coligadas\r\n\r\n\r\n")));
    EXPECT_EQ(texto.count(tracos + QStringLiteral("\r\n")), c.Erros);
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\n\r\nErros encontrados : %1\r\n").arg(c.Erros)));
    if (c.Erros == 2) {
      EXPECT_TRUE(texto.contains(
          QStringLiteral("Cliente / Fornecedor Global não pode ser copiado entre Coligadas.\r\n") + tracos));
      EXPECT_TRUE(texto.contains(
          QStringLiteral("Não foi possível copiar o Cliente / Fornecedor \"C0002\" para a Coligada \"2\".")));
    }
    TfQXSTextEditor* janela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = qobject_cast<TfQXSTextEditor*>(w); e && e->Caption() == QStringLiteral("LOGTEXTO.TXT"))
        janela = e;
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->Lines().last(), QStringLiteral("Erros encontrados : %1").arg(c.Erros));
    delete janela;
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("C0002"));
  }
}

QX_INSTANTIATE_DB_TEST(CopiaCliFor);

}  // namespace
