/*
 * Seeds a purchase whose item can receive stone lots, then drives the windows that create and
 * confirm them. SetUp writes the parameters straight into the database and installs a modal hook
 * that hands a window, as it opens, to the next queued step. A test therefore queues its steps
 * with Quando before the action that opens a window, makes the document with NovaCompra, and reads
 * the outcome from the module's datasets with LotesDoItem. Questions raised by a button are
 * answered apart, by a script that lives for the length of the helper. TearDown fails the test
 * when a queued step was not used.
 */
#pragma once
#include "InsereCustom.h"
#include "MDFORMUL.h"
#include "MDEstoqueInterface.h"
#include "MDRegistroEstoque.h"
#include "ModuloMovimentoFixture.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "RegistroPedra.h"
#include "mLotesCustom.h"
#include "vInsercaoLotes.h"
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <deque>
#include <functional>

namespace qxstone {

// A purchase of stone products whose item opens the lot insertion view; modal windows
// answered in order by the steps queued with Quando.
class InsercaoLotesBase : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    qxui::App();
    ModuloMovimentoSession::SetUp();
    // A product's kind comes from matching codes: CODTB1FAT '01' meets the row with TIPOPRD 1, so
    // product 10 is a block, and '02' makes product 11 a slab. An UPDATE changes only existing
    // rows, so the base SetUp must already have created both products.
    for (const char* sql : {
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD) VALUES (1, 'TTB1')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "UPDATE TPRD SET NOMEFANTASIA = 'Bloco Preto', CODTB1FAT = '01', CONTROLADOPORLOTE = 1 WHERE IDPRD = 10",
             "UPDATE TPRD SET NOMEFANTASIA = 'Chapa Preta', CODTB1FAT = '02', CONTROLADOPORLOTE = 1, ESPESSURA = 0.02 "
             "WHERE IDPRD = 11",
             "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)",
             "INSERT INTO ZPARAMTMV (CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES) VALUES (1, '1.2.01', 1)",
         })
      Exec(QString::fromUtf8(sql));
    // Both units are their own base with factor 1, so quantities convert one to one. The zPAR row
    // is deleted first so that the inserted one is the only one: with NUMDECSALDO 4, a volume of
    // 2.9 x 1.8 x 1.7 = 8.874 keeps its third decimal.
    for (
        const char* sql : {
            "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', 'M2', 1)",
            "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M3', 'Metro Cúbico', 'M3', 1)",
            "UPDATE TPRD SET CODUNDCONTROLE = 'M3', CODIGOPRD = '01.001', ULTIMONIVEL = 1 WHERE IDPRD = 10",
            "UPDATE TPRD SET CODIGOPRD = '01.002', ULTIMONIVEL = 1 WHERE IDPRD = 11",
            "UPDATE TPRD SET CODUNDCONTROLE = 'M2' WHERE IDPRD = 11",
            // balances kept with four decimals
            "DELETE FROM zPAR",
            "INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES, ARREDOUTRUNCA, NUMDECSALDO, NUMDECCUSTO) VALUES (1, 2, 'A', "
            "4, 2)",
            "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', '0')",
        })
      Exec(QString::fromUtf8(sql));
    FMotor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    // The three CODFRM fields name the ZERO formula inserted above, whose text is '0'.
    // EFEITOSALDOA2 'A' makes this type add to the stone quantity.
    Tipo(QStringLiteral("1.2.01"), {{"CODLOC", "01"},
                                    {"CONSISTELOTE", 1},
                                    {"EFEITOSALDOA2", "A"},
                                    {"QUALTIPOUNID", "E"},
                                    {"QUALCODIGOIT", "0"},
                                    {"BUSCARPRECOEM", 1},
                                    {"CADASTRAUNID", 1},
                                    {"EDICAOPRECO", "E"},
                                    {"FLAGDATAMOV", "0"},
                                    {"CODFRMBRUTO", "ZERO"},
                                    {"CODFRMSUBTOTAL", "ZERO"},
                                    {"CODFRMLIQUIDO", "ZERO"}});
    Exec("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')");
    TodosDireitos(QStringLiteral("1.2.01"));
    RegistraPedra();
    // A window without a step, or one its step leaves open, is recorded as a failure and
    // cancelled, so that it does not stay waiting for a user.
    FGancho = SetModalFormHook([this](TForm* F) {
      if (FPassos.empty()) {
        ADD_FAILURE() << "janela modal sem passo: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
        return;
      }
      // Taken off the queue before it runs: a step may itself open a window, which re-enters this
      // hook and must find the following step in front, not the same one again.
      auto passo = std::move(FPassos.front());
      FPassos.pop_front();
      passo(F);
      if (F->ModalResult() == mrNone) {
        ADD_FAILURE() << "o passo deixou a janela aberta: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
      }
    });
  }
  void TearDown() override
  {
    // The installed hook captures this fixture, so the earlier one goes back before the fixture
    // ends.
    SetModalFormHook(FGancho);
    EXPECT_TRUE(FPassos.empty()) << "passos não usados";
    Modulo.reset();
    FMotor.reset();
    ModuloMovimentoSession::TearDown();
  }

  template <class T> void Quando(std::function<void(T*)> Passo)
  {
    // The window is checked against T when it opens. A window of another class still uses up the
    // step, and the steps behind it keep their order. The caller's function is copied, but
    // whatever it captures by reference must live until the window opens.
    FPassos.push_back([Passo](TForm* F) {
      auto* f = qobject_cast<T*>(F);
      if (!f) {
        ADD_FAILURE() << "esperava outra janela: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
        return;
      }
      Passo(f);
    });
  }

  // A new purchase from supplier C001 with an item of the product.
  void NovaCompra(int IdPrd, bool ComSaida = true)
  {
    RecriaModulo(QStringLiteral("1.2.01"));
    Modulo->AbreMovimentosTipoFilial(QStringLiteral("1.2.01"), 1);
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000900"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    if (ComSaida)
      Cab("DATASAIDA")->SetAsDateTime(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    // Quantity 1 at unit price 100.
    NovoItem(IdPrd, 1, 100);
  }

  // The creation form typed into and "Criar" pressed, the question answered.
  void Cria(TfInsereCustom* F, const char* Bloco, const char* Unidades, const char* C, const char* A,
            const char* E = nullptr)
  {
    // keyClicks types at the cursor and clears nothing, so the form's fields should still be as
    // they were when it opened.
    QTest::keyClicks(F->vbloco, QString::fromLatin1(Bloco));
    if (Unidades)
      QTest::keyClicks(F->vUnidades, QString::fromLatin1(Unidades));
    QTest::keyClicks(F->COMPRIMENTOLIQUIDO, QString::fromLatin1(C));
    QTest::keyClicks(F->ALTURALIQUIDA, QString::fromLatin1(A));
    if (E)
      QTest::keyClicks(F->ESPESSURALIQUIDA, QString::fromLatin1(E));
    // Clicked only when unticked, so the box always ends ticked; an unconditional click would
    // untick it.
    if (!F->cbCopia->isChecked())
      QTest::mouseClick(F->cbCopia, Qt::LeftButton);
    // The click opens the question before it returns, so the answer has to be queued first.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma a criação dos lotes ? "));
    QTest::mouseClick(F->btnCriar, Qt::LeftButton);
  }

  static void Confirma(TfvInsercaoLotes* V)
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Confirma as alterações ?"));
    QTest::mouseClick(V->SpeedButton3, Qt::LeftButton);
  }

  // The item's lot rows in the module: lot number and quantity.
  QStringList LotesDoItem()
  {
    // The dataset can hold rows of other items, hence the comparison of sequences. The result
    // follows dataset order, and the cursor is left at the end. QString::number keeps six
    // significant digits: 8.874 stays "8.874", while 1234.5678 would become "1234.57".
    QStringList r;
    TDataSet* l = Ds("TItmLotePrd");
    const int seq = Item("NSEQITMMOV")->AsInteger();
    for (l->First(); !l->Eof(); l->Next())
      if (l->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == seq)
        r << QStringLiteral("%1=%2").arg(l->FieldByName(QStringLiteral("NUMLOTE"))->AsString(),
                                         QString::number(l->FieldByName(QStringLiteral("QUANTIDADE2"))->AsFloat()));
    return r;
  }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }

  std::unique_ptr<tTFormula> FMotor;
  TModalFormHook FGancho;
  std::deque<std::function<void(TForm*)>> FPassos;
};

}  // namespace qxstone
