// "Parâmetros Adicionais" as a user drives it from Configurações > Parâmetros: the company's
// stone parameters, the piece kind of the classification codes and the movement types
// authorized for stone work with their selectable lot statuses.
#include "CadastrosMenuFixture.h"
#include "PLmCampoCompl.h"
#include "ParamAd.h"
#include "ParamTmv.h"
#include "QXSControls.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class ParamAd : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    for (const char* s : {"INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, DESCRICAO) VALUES (1, 'GR', 'Granito'), "
                          "(1, 'MA', 'Mármore')",
                          "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, SALDORESERVA, SALDODISPONIVEL) VALUES "
                          "(1, 'TTB1', 3, 10)",
                          "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0), "
                          "(2, 'Reservado', 0), (3, 'Bloqueado', 1)",
                          "INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '2.2.01', 'Venda')"})
      Exec(QString::fromUtf8(s));
  }
  // The command of the parameters menu, its dialog handled by Passo.
  void AbreParametros(std::function<void(TfParamAd*)> Passo)
  {
    When<TfParamAd>(std::move(Passo));
    QAction* a = Frame->Item(QStringLiteral("ParmetrosAdicionais1"));
    ASSERT_TRUE(a && a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Steps.empty());
  }
  QString Linhas(const QString& Sql)
  {
    QStringList l;
    ForEachSQLRecordDB(Db, Sql, {}, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      l << c.join(u',');
    });
    return l.join(u';');
  }
  // A choice made with the keyboard: from the first item down to the one that starts with Texto.
  static void Escolhe(QComboBox* C, const QString& Texto)
  {
    QApplication::setActiveWindow(C->window());
    C->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(C, Qt::Key_Home);
    for (int i = 0; i < C->count() && !C->currentText().startsWith(Texto); ++i)
      QTest::keyClick(C, Qt::Key_Down);
    EXPECT_TRUE(C->currentText().startsWith(Texto)) << C->objectName().toStdString();
    QTest::keyClick(C, Qt::Key_Tab);
  }
};

// Codes are mapped to kinds with the kind's picker and buttons, at once; the same code twice
// in a kind is refused with its message; a removed code goes without a question. Equal
// balance slots refuse OK and keep the dialog; OK writes the row with the webservice flag;
// Cancel drops the typed parameters but keeps a mapping made meanwhile.
TEST_P(ParamAd, KindsAndParameters)
{
  AbreParametros([this](TfParamAd* F) {
    EXPECT_EQ(F->Digito(), 1);
    Escolhe(F->cbClass[0], QStringLiteral("MA"));
    F->btnAddTipo[0]->click();
    Escolhe(F->cbClass[1], QStringLiteral("GR"));
    F->btnAddTipo[1]->click();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO FROM ZPARAMTIPOPRD ORDER BY "
                                    "TIPOPRD")),
              QStringLiteral("1,1,MA,Mármore;1,2,GR,Granito"));
    EXPECT_EQ(F->qTipo[0]->RecordCount(), 1);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Erro ao inserir classificação. Verifique se não está inserindo um registro "
                                    "duplicado !"));
      F->btnAddTipo[0]->click();
    }
    F->btnRemTipo[1]->click();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPOPRD, CODTBFAT FROM ZPARAMTIPOPRD")), QStringLiteral("1,MA"));
    EXPECT_TRUE(F->qTipo[1]->IsEmpty());

    Escolhe(F->cSALDODISPONIVEL, QStringLiteral("3"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("O saldo reserva não pode ser igual ao saldo disponível !"));
      F->btnOK->click();
    }
    EXPECT_EQ(F->ModalResult(), mrNone);
    Escolhe(F->cSALDODISPONIVEL, QStringLiteral("4"));
    Escolhe(F->cDIGITOSLOTE, QStringLiteral("2"));
    F->chkWebservice->click();
    F->btnOK->click();
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTABTIPOPRD, SALDORESERVA, SALDODISPONIVEL, DIGITOSLOTE, "
                                  "USAWSMOVIMENTOSPROD FROM ZPARAMETROS")),
            QStringLiteral("TTB1,3,4,2,1"));

  AbreParametros([this](TfParamAd* F) {
    EXPECT_TRUE(F->chkWebservice->isChecked());
    Escolhe(F->cbClass[2], QStringLiteral("GR"));
    F->btnAddTipo[2]->click();
    Escolhe(F->cDIGITOSLOTE, QStringLiteral("3"));
    F->btnCancelar->click();
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT DIGITOSLOTE FROM ZPARAMETROS")), QStringLiteral("2"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT TIPOPRD, CODTBFAT FROM ZPARAMTIPOPRD ORDER BY TIPOPRD")),
            QStringLiteral("1,MA;3,GR"));
}

// A company without its row gets one from the dialog.
TEST_P(ParamAd, FirstParametersOfACompany)
{
  Exec(QStringLiteral("DELETE FROM ZPARAMETROS"));
  AbreParametros([](TfParamAd* F) {
    EXPECT_EQ(F->Digito(), 0);
    Escolhe(F->cCODTABTIPOPRD, QStringLiteral("TTB2"));
    Escolhe(F->cSALDORESERVA, QStringLiteral("5"));
    F->btnOK->click();
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTABTIPOPRD, SALDORESERVA, USAWSMOVIMENTOSPROD FROM "
                                  "ZPARAMETROS")),
            QStringLiteral("1,TTB2,5,0"));
}

// A movement type is authorized with two of the statuses, stamped with the user; edited
// again with every status unchecked it keeps none.
TEST_P(ParamAd, MovementTypeWithItsStatuses)
{
  AbreParametros([this](TfParamAd* F) {
    When<TfdParamTmv>([this](TfdParamTmv* D) {
      EXPECT_EQ(D->GetDataSet()->State(), dsInsert);
      EXPECT_FALSE(D->cCODTMV->isReadOnly());
      Digita(D->cCODTMV, QStringLiteral("2.2.01"));
      EXPECT_EQ(D->cNOMETMV->text(), QStringLiteral("Venda"));
      D->cINCLUIRNOVOSLOTES->click();
      ASSERT_EQ(D->lstStatus->count(), 3);
      // ordered by description: Bloqueado, Disponível, Reservado
      D->lstStatus->setFocus();
      for (int linha : {1, 2}) {
        D->lstStatus->setCurrentRow(linha);
        QTest::keyClick(D->lstStatus->viewport(), Qt::Key_Space);
      }
      EXPECT_EQ(D->lstStatus->item(1)->checkState(), Qt::Checked);
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
      D->btnOK->click();
    });
    F->PageCtrl->setCurrentIndex(F->PageCtrl->indexOf(F->findChild<QWidget*>(QStringLiteral("tsMovimentos"))));
    F->btnNovoTmv->click();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTMV, INCLUIRNOVOSLOTES, EDITALOTE, APLICASTATUSANTERIOR "
                                    "FROM ZPARAMTMV")),
              QStringLiteral("1,2.2.01,1,0,0"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTMV, IDSTATUS, RECCREATEDBY, RECMODIFIEDBY FROM "
                                    "TSTATUSDISPTMV ORDER BY IDSTATUS")),
              QStringLiteral("1,2.2.01,1,mestre,mestre;1,2.2.01,2,mestre,mestre"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TSTATUSDISPTMV WHERE RECCREATEDON IS NULL OR "
                                    "RECMODIFIEDON IS NULL")),
              QStringLiteral("0"));
    TDataSet* lista = F->dsParamTmv->DataSet();
    ASSERT_EQ(lista->RecordCount(), 1);
    EXPECT_EQ(lista->FieldByName(QStringLiteral("NOVOSLOTES"))->AsString(), QStringLiteral("Sim"));
    EXPECT_EQ(lista->FieldByName(QStringLiteral("EDITALOTECALC"))->AsString(), QStringLiteral("Não"));

    When<TfdParamTmv>([](TfdParamTmv* D) {
      EXPECT_TRUE(D->cCODTMV->isReadOnly());
      EXPECT_EQ(D->lstStatus->item(2)->checkState(), Qt::Checked);
      D->mnuDesmarcarTodos->trigger();
      EXPECT_EQ(D->GetDataSet()->State(), dsEdit);
      D->btnOK->click();
    });
    F->btnEditarTmv->click();
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TSTATUSDISPTMV")), QStringLiteral("0"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM ZPARAMTMV")), QStringLiteral("1"));
    F->btnCancelar->click();
  });
}

// Complementary lot fields per code: a lot field (made by the complementary-field module) is
// mapped to two codes, mandatory for one; the same pair twice is refused with its message; a
// removal asks first and Cancel keeps the row; the tab writes at once, so Cancel keeps them.
TEST_P(ParamAd, ComplementaryFieldsPerCode)
{
  {
    TdmCampoCompl campos;
    campos.Aplicacao = QStringLiteral("T");
    campos.Tabela = QStringLiteral("TLOTEPRDCOMPL");
    campos.DefineChaves({QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")});
    campos.CarregaDefinicoes();
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("O campo complementar foi incluído com sucesso!"));
    campos.CamposCompl->Append();
    for (const auto& [nome, valor] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"NOMECOLUNA", QStringLiteral("COR")},
                                                                 {"DESCRICAO", QStringLiteral("Cor do lote")},
                                                                 {"TIPO", int(tcAlfanumerico)},
                                                                 {"TAMANHO", 20}})
      campos.CamposCompl->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    campos.CamposCompl->Post();
  }
  const QString linhas = QStringLiteral(
      "SELECT CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, CODTBFAT, OBRIGATORIO "
      "FROM ZLOTEPRDCOMPLTIPOPRD ORDER BY CODTBFAT");
  AbreParametros([&](TfParamAd* F) {
    F->PageCtrl->setCurrentIndex(F->PageCtrl->indexOf(F->findChild<QWidget*>(QStringLiteral("tsCamposCompl"))));
    EXPECT_EQ(F->PageCtrl->tabText(F->PageCtrl->currentIndex()), QStringLiteral("Campos Compl"));
    Escolhe(F->cbCampoCompl, QStringLiteral("Cor do lote"));
    Escolhe(F->cbClassCompl, QStringLiteral("GR"));
    F->chkObrigatorio->setFocus();
    QTest::keyClick(F->chkObrigatorio, Qt::Key_Space);
    QTest::mouseClick(F->btnAddCompl, Qt::LeftButton);
    Escolhe(F->cbClassCompl, QStringLiteral("MA"));
    F->chkObrigatorio->setFocus();
    QTest::keyClick(F->chkObrigatorio, Qt::Key_Space);
    QTest::mouseClick(F->btnAddCompl, Qt::LeftButton);
    EXPECT_EQ(Linhas(linhas), QStringLiteral("1,T,TLOTEPRDCOMPL,COR,GR,1;1,T,TLOTEPRDCOMPL,COR,MA,0"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Erro ao inserir campos complementares para o lote. Verifique se não está "
                                    "inserindo um registro duplicado !"));
      QTest::mouseClick(F->btnAddCompl, Qt::LeftButton);
    }
    // the list as the user reads it
    QAbstractItemModel* m = F->grdCamposCompl->model();
    QStringList vistas;
    for (int l = 0; l < m->rowCount(); ++l) {
      QStringList c;
      for (int k = 0; k < m->columnCount(); ++k)
        c << m->index(l, k).data().toString();
      vistas << c.join(u',');
    }
    EXPECT_EQ(vistas, (QStringList{"COR,GR,Granito,Sim", "COR,MA,Mármore,Não"}));
    // the first row chosen with the mouse, then removed once the question is confirmed
    QTest::mouseClick(F->grdCamposCompl->viewport(), Qt::LeftButton, {},
                      F->grdCamposCompl->visualRect(m->index(0, 0)).center());
    for (int resposta : {int(mrCancel), int(mrOk)}) {
      qxui::Script s;
      s.Answer(resposta, QStringLiteral("Confirma excluir este registro ?"));
      QTest::mouseClick(F->btnRemCompl, Qt::LeftButton);
    }
    EXPECT_EQ(Linhas(linhas), QStringLiteral("1,T,TLOTEPRDCOMPL,COR,MA,0"));
    EXPECT_EQ(F->qCamposCompl->RecordCount(), 1);
    F->btnCancelar->click();
  });
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODTBFAT FROM ZLOTEPRDCOMPLTIPOPRD")), QStringLiteral("MA"));
}

// The lot fields listed for change: chosen by keys, written at once, a field listed once,
// removed after the question.
TEST_P(ParamAd, FieldsListedForChange)
{
  const QString linhas = QStringLiteral("SELECT CODCOLIGADA, CAMPO, DESCRICAO FROM ZALTERAPRD ORDER BY CAMPO");
  AbreParametros([&](TfParamAd* F) {
    F->PageCtrl->setCurrentIndex(F->PageCtrl->indexOf(F->findChild<QWidget*>(QStringLiteral("tsCamposAlteracao"))));
    EXPECT_EQ(F->PageCtrl->tabText(F->PageCtrl->currentIndex()), QStringLiteral("Campos para Alteração"));
    EXPECT_EQ(F->cbCampoAlteracao->count(), 6);
    Escolhe(F->cbCampoAlteracao, QStringLiteral("3 - Localização"));
    QTest::mouseClick(F->btnAddAlteracao, Qt::LeftButton);
    Escolhe(F->cbCampoAlteracao, QStringLiteral("1 - Peso Líquido"));
    QTest::mouseClick(F->btnAddAlteracao, Qt::LeftButton);
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Este campo já está na lista !"));
      QTest::mouseClick(F->btnAddAlteracao, Qt::LeftButton);
    }
    EXPECT_EQ(Linhas(linhas), QString::fromUtf8("1,1,Peso Líquido;1,3,Localização"));
    EXPECT_EQ(F->qCamposAlteracao->RecordCount(), 2);
    QAbstractItemModel* m = F->grdCamposAlteracao->model();
    QTest::mouseClick(F->grdCamposAlteracao->viewport(), Qt::LeftButton, {},
                      F->grdCamposAlteracao->visualRect(m->index(1, 0)).center());
    for (int resposta : {int(mrCancel), int(mrOk)}) {
      qxui::Script s;
      s.Answer(resposta, QStringLiteral("Confirma excluir este registro ?"));
      QTest::mouseClick(F->btnRemAlteracao, Qt::LeftButton);
    }
    EXPECT_EQ(Linhas(linhas), QString::fromUtf8("1,1,Peso Líquido"));
    F->btnCancelar->click();
  });
}

QX_INSTANTIATE_DB_TEST(ParamAd);

}  // namespace
