// Saving the movement-type edit form: the form's checks with their messages, the whole
// type written in one transaction, and the billing selection kept with the other edits.
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "QXSControls.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <gtest/gtest.h>

namespace {

// The fixture opens the real form on movement type 1.2.01 of company 1. Tests then edit through
// Poe, press the form's own buttons and read the tables back with SQL. Form and tests share the
// datasets of Dm, so an edit can sit in a dataset while the database still holds the old value,
// and many checks compare the two. Dialogs are scripted: the answer is queued in Dialogos before
// the click that raises the message, and Pending() at 0 afterwards shows that it was used up. A
// save expected to pass gets no queued answer.
class TipoMovGravacao : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    // The row is completed before TTMV is opened below, so the dataset loads these values. The
    // unit 'E' is also what the first test expects to find in the table after its refused saves.
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                                "MASCARANUMEROMOV = '######'"),
                 QStringLiteral("1.2.01"));
    // The rights hook is global, so the previous one is kept for TearDown. It is replaced before
    // the form is created, so that any right asked for while the form is being built is already
    // granted.
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    Dm->TTMV->Open();
    // The form opens on the dataset's current row, so the cursor must be on the type first. If
    // this fails, gtest skips the test body but still runs TearDown, which copes with a null Form.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
    Form.reset(CreateForm<TfdTipoMov>(nullptr));
    Form->Show();
    Form->activateWindow();
    // Keyboard focus takes effect only in the active window, and Poe types into the edits.
    QApplication::setActiveWindow(Form.get());
  }
  void TearDown() override
  {
    // A test can end, or stop at a failed assertion, with an edit or insert still open. It is
    // cancelled while the form still exists, and before the base fixture takes down what the
    // datasets rest on.
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    Form.reset();
    UserRightProc = FDireitos;
    TipoMovForm::TearDown();
  }
  // A value given as a user does: typed into an edit, a box clicked; a choice list is set
  // on its column.
  void Poe(const QString& Coluna, const QString& Texto)
  {
    // The column is given as "TABLE.FIELD". A fatal assertion here leaves Poe only; the calling
    // test goes on with its next line.
    QWidget* w = Form->Controle(Coluna);
    ASSERT_NE(w, nullptr) << Coluna.toStdString();
    // Climbs from the control itself to the nearest widget carrying a page path and brings that
    // page up, since mouse and keyboard input needs a control that is on show.
    for (QWidget* p = w; p; p = p->parentWidget())
      if (p->property("Caminho").isValid()) {
        Form->MostraPagina(p->property("Caminho").toString());
        break;
      }
    // The box is clicked only when its state differs, as a click on a box already right would flip
    // it. "1" means ticked and any other text unticked. The click goes 8 pixels from the left
    // edge, on the indicator: the centre of a wide box can lie beyond its caption, where Qt
    // ignores the click.
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      if (c->isChecked() != (Texto == u"1"))
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
      // Also catches a disabled box, which swallows the click and keeps its state.
      EXPECT_EQ(c->isChecked(), Texto == u"1") << Coluna.toStdString();
      return;
    }
    if (qobject_cast<TQXSDBEdit*>(w)) {
      Digita(w, Texto);
      return;
    }
    // The table prefix picks the dataset, and anything but the two named prefixes falls to TTMV.
    TDataSet* d = Coluna.startsWith(u"TITMTMV.")   ? static_cast<TDataSet*>(Dm->TitmTMV)
                  : Coluna.startsWith(u"TTMVEXT.") ? static_cast<TDataSet*>(Dm->TTMVEXT)
                                                   : static_cast<TDataSet*>(Dm->TTMV);
    // A field can be set only in edit or insert state. An insert under way is left as it is, which
    // the new-type steps of the last test rely on.
    if (d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    // Section 1 is the part after the dot: "TITMTMV.QUALTIPOUNID" gives "QUALTIPOUNID".
    d->FieldByName(Coluna.section(u'.', 1))->SetAsString(Texto);
  }
  // Reads what is stored, not what the form holds, and for type 1.2.01 alone. An empty string
  // stands for a column without a value.
  QString Coluna(const char* Tabela, const char* Campo)
  {
    return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")
                     .arg(QLatin1String(Campo), QLatin1String(Tabela)))
        .toString();
  }
  // Stored billing selection of 1.2.01. The ordering makes the list comparable as a whole: 1.2.01
  // comes before 2.2.01 whichever was added first.
  QStringList Faturamento()
  {
    QStringList out;
    auto q = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT CODTMVFAT FROM TTMVFATURAMENTO WHERE CODCOLIGADA = 1 AND "
                                           "CODTMV = '1.2.01' ORDER BY CODTMVFAT"),
                            {});
    for (; !q->Eof(); q->Next())
      out << q->Fields(0)->AsString();
    return out;
  }
  // The answer is queued first because click() runs the button's handler at once and returns only
  // when the confirmation has been dealt with.
  void Desfaz()
  {
    Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
    Form->btnDesfazer->click();
  }
  // Held by pointer so that a test can destroy the form and build another under changed
  // parameters.
  std::unique_ptr<TfdTipoMov> Form;
  decltype(UserRightProc) FDireitos;
};

TEST_P(TipoMovGravacao, TheFormsChecksRefuseTheSaveWithTheirMessages)
{
  // Values are applied in the order listed, and a null message marks a save that must pass. In the
  // first case 5 items are allowed in all, against 3 for products and none entered for services,
  // so the sum does not match.
  struct Caso {
    QList<QPair<const char*, const char*>> Valores;
    const char* Mensagem;
  } casos[] = {
      {{{"TTMV.TIPOIDENTIFIC", "A"},
        {"TITMTMV.CONSISTIRMAXPRODESERV", "1"},
        {"TITMTMV.NUMEROMAXIMOIT", "5"},
        {"TITMTMV.NUMEROMAXIMOITPRODUTO", "3"}},
       "Quantidade máxima de itens difere da soma da \rquantidade máxima por produtos e serviços."},
      {{{"TTMVEXT.USARCOPIA", "1"}, {"TTMVEXT.IDMOTIVOREF", "4"}},
       "Motivo de Referência escolhido deverá ser Devolução de Venda."},
      {{{"TTMV.GERAMOVAUTOPED", "3"}, {"TTMV.CODTMVPED", "2.2.01"}}, nullptr},  // the selection has a type
      {{{"TTMV.EDICAODEPARTAMENTO", "1"}, {"TTMV.CODDEPTODEFAULTMOV", "01"}, {"TTMVEXT.EDICAOFILIAL", "E"}},
       "O Default de departamento só poderá ser informado se a filial estiver como Mostra"},
      {{{"TTMV.EDICAODESCMOV", "1"}, {"TTMVEXT.LIBERARDESCSENHA", "1"}, {"TTMV.DESCMAXIMOMOV", "0"}},
       "Desconto máximo obrigatório se parametrizado para liberá-lo através de senha do Supervisor."},
      {{{"TITMTMV.USACOMISSAOPRD", "1"}, {"TITMTMV.CARREGACOMISSAOPRD", ""}},
       "O parâmetro \"Escolha Comissão\" deve ser informado!"},
      {{{"TITMTMV.QUALCODIGOIT", "1"}, {"TITMTMV.QUALTIPOUNID", "B"}},
       "A Unidade de Medida padrão selecionada só pode ser utilizada se Código do Produto estiver parametrizado "
       "como \"Código Ean\""},
      {{{"TTMVEXT.DEDUZIRVALORCTRCMOV", "1"}},
       "Para utilizar a dedução de Frete de CTRC é necessário que o movimento seja parametrizado  para utilizar "
       "Cópia por Referência e com motivo sendo Devolução de Compra (Motivo de Referência)."},
      {{{"TTMVEXT.MOVGERACONTROLEEPI", "1"}, {"TTMV.TIPOEMITENTE", "C"}},
       "Emitente inválido quando o tipo de movimento é integrado ao QX Sanio."},
      {{{"TTMVEXT.MOVGERACONTROLEEPI", "4"}, {"TITMTMV.EFEITOSALDOA2", "D"}, {"TITMTMV.ITEMREPETIDO", "1"}},
       "O movimento não poderá aceitar itens repetidos quando o tipo de movimento é integrado ao QX Sanio."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensagem ? c.Mensagem : "aceito");
    // Read again in each round because the accepted case changes it: the rounds after that one
    // start from a name already ending in " alterada".
    const QString nome = Coluna("TTMV", "NOME");
    for (const auto& v : c.Valores)
      Poe(QLatin1String(v.first), QString::fromUtf8(v.second));
    // The name is a valid edit made beside the refused ones. Were part of the type written despite
    // the refusal, it would show in the table.
    Poe(QStringLiteral("TTMV.NOME"), nome + QStringLiteral(" alterada"));
    if (c.Mensagem)
      Dialogos->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    Form->btnSalvar->click();
    EXPECT_EQ(Dialogos->Pending(), 0);
    if (c.Mensagem) {
      // refused: nothing written, the edits stay on the form
      EXPECT_EQ(Coluna("TTMV", "NOME"), nome);
      EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("NOME"))->AsString(), nome + QStringLiteral(" alterada"));
      // Without the undo the refused values would stay in the datasets and the next case could be
      // stopped by this one's message.
      Desfaz();
    } else {
      EXPECT_EQ(Coluna("TTMV", "NOME"), nome + QStringLiteral(" alterada"));
      EXPECT_EQ(Coluna("TTMV", "GERAMOVAUTOPED"), QStringLiteral("3"));
      EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("2.2.01")});  // the option left the selection alone
    }
  }
  // the unit refused with the product code is cleared on the form
  EXPECT_EQ(Coluna("TITMTMV", "QUALTIPOUNID"), QStringLiteral("E"));
}

TEST_P(TipoMovGravacao, AnEmptySpecificSelectionIsRefusedAndAChosenTypeIsWrittenWithTheSave)
{
  // Option "4" asks for a specific selection, unlike "3" in the test above, which saves with the
  // selection as it stands.
  Poe(QStringLiteral("TTMV.GERAMOVAUTOPED"), QStringLiteral("4"));
  Poe(QStringLiteral("TTMV.CODTMVPED"), QStringLiteral("2.2.01"));
  // Empties the selection held in memory, while the stored row remains until a save succeeds.
  Dm->ExcluiFaturamento(QStringLiteral("2.2.01"));
  EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("2.2.01")});  // only the save writes it
  Dialogos->Answer(mrOk, QStringLiteral("É necessário escolher pelo menos um movimento para seleção específica."));
  Form->btnSalvar->click();
  EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("2.2.01")});
  // The refused save kept the other edits, so adding one type is enough for the second save to
  // pass and store option "4" as well.
  Dm->IncluiFaturamento(QStringLiteral("1.2.01"));
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("1.2.01")});
  EXPECT_EQ(Coluna("TTMV", "GERAMOVAUTOPED"), QStringLiteral("4"));
  // the other type's selection is untouched
  EXPECT_EQ(Conta("TTMVFATURAMENTO", QStringLiteral("2.2.01")), 0);
}

TEST_P(TipoMovGravacao, AFailureApplyingTheSeriesWritesNothingOfTheType)
{
  // The edits are spread over the type's row, its item parameters, the billing selection, the lot
  // statuses and the series, so that a partial write would show in one of the counts or values
  // below.
  Poe(QStringLiteral("TTMV.NOME"), QStringLiteral("Compra alterada"));
  // The discount group has to be switched on before its name can be typed.
  Poe(QStringLiteral("TITMTMV.USADESCIT"), QStringLiteral("1"));
  Poe(QStringLiteral("TITMTMV.NOMEDESCIT"), QStringLiteral("Desconto"));
  Dm->IncluiFaturamento(QStringLiteral("1.2.01"));
  Poe(QStringLiteral("TITMTMV.CONSISTELOTE"), QStringLiteral("1"));
  Dm->IncluiStatusLote(7);
  // a second series "1": the database refuses its key
  Dm->qSerieTmv->Append();
  Dm->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("1"));
  // Post takes the duplicate without complaint: the row stays pending in the dataset, and the key
  // is checked when the save applies it.
  Dm->qSerieTmv->Post();
  // No text is expected here, as the wording differs from one database to another.
  Dialogos->Answer(mrOk);  // the database's message
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Coluna("TTMV", "NOME"), QStringLiteral("Compra de blocos"));
  EXPECT_EQ(Coluna("TITMTMV", "NOMEDESCIT"), QString());
  EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("2.2.01")});
  // One status and one series were stored before the test. Still 1 after the failure means that
  // neither pending row got in.
  EXPECT_EQ(Conta("TSTATUSLOTEPRDTMV", QStringLiteral("1.2.01")), 1);
  EXPECT_EQ(Conta("TTMVSERIE", QStringLiteral("1.2.01")), 1);
  // the series corrected, the same edits are saved
  Dm->qSerieTmv->Last();
  Dm->qSerieTmv->Edit();
  Dm->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("2"));
  Dm->qSerieTmv->Post();
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Coluna("TTMV", "NOME"), QStringLiteral("Compra alterada"));
  EXPECT_EQ(Coluna("TITMTMV", "NOMEDESCIT"), QStringLiteral("Desconto"));
  EXPECT_EQ(Faturamento(), (QStringList{QStringLiteral("1.2.01"), QStringLiteral("2.2.01")}));
  // The row stored beforehand plus the one added: 1 + 1 = 2, and the same for the series below.
  EXPECT_EQ(Conta("TSTATUSLOTEPRDTMV", QStringLiteral("1.2.01")), 2);
  EXPECT_EQ(Conta("TTMVSERIE", QStringLiteral("1.2.01")), 2);
}

TEST_P(TipoMovGravacao, UndoDropsTheBillingSelectionAndSeriesEdits)
{
  Poe(QStringLiteral("TTMV.NOME"), QStringLiteral("Compra alterada"));
  Dm->ExcluiFaturamento(QStringLiteral("2.2.01"));
  Dm->IncluiFaturamento(QStringLiteral("1.2.01"));
  Dm->qSerieTmv->Append();
  Dm->qSerieTmv->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("9"));
  // Once posted, the row is no longer an open edit, so cancelling the dataset's current edit would
  // not be enough to drop it.
  Dm->qSerieTmv->Post();
  Desfaz();
  EXPECT_FALSE(Dm->TemFaturamento(QStringLiteral("1.2.01")));
  EXPECT_TRUE(Dm->TemFaturamento(QStringLiteral("2.2.01")));
  // a save after the undo writes nothing of the dropped edits
  Poe(QStringLiteral("TTMV.NOME"), QStringLiteral("Outra compra"));
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Coluna("TTMV", "NOME"), QStringLiteral("Outra compra"));
  EXPECT_EQ(Faturamento(), QStringList{QStringLiteral("2.2.01")});
  EXPECT_EQ(Conta("TTMVSERIE", QStringLiteral("1.2.01")), 1);
}

TEST_P(TipoMovGravacao, TheInvoiceReportSurvivesOnlyAnInvoice)
{
  struct Caso {
    const char* Gerado;  // none: left as it is
    const char* Relatorio;  // after the save
  } casos[] = {{nullptr, "12"}, {"D", ""}};
  // the reports the lookup of "Tipo Fatura:" reads
  Exec(
      QStringLiteral("CREATE TABLE IF NOT EXISTS RRELAT (CODCOLIGADA SMALLINT, ID INTEGER, CODRELATORIO VARCHAR(20), "
                     "DESCRELATORIO VARCHAR(60))"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Gerado ? c.Gerado : "-");
    // Set straight in the table before each round, since the result of one round must not feed the
    // next.
    Exec(QStringLiteral("UPDATE TTMV SET IDRELATFAT = 12 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    // The update went past the dataset, which would otherwise still hold the value it read
    // earlier.
    Dm->TTMV->Refresh();
    // The name differs in both rounds, "Compra -" and "Compra D", so there is an edit to save even
    // when the document kind is left alone.
    Poe(QStringLiteral("TTMV.NOME"), QStringLiteral("Compra ") + QLatin1String(c.Gerado ? c.Gerado : "-"));
    if (c.Gerado)
      Poe(QStringLiteral("TTMV.TIPODOCGERADO"), QString::fromLatin1(c.Gerado));
    Form->btnSalvar->click();
    EXPECT_EQ(Dialogos->Pending(), 0);
    EXPECT_EQ(Coluna("TTMV", "IDRELATFAT"), QString::fromLatin1(c.Relatorio));
  }
}

// The set-up by family: browsing shows the family's pages and boxes without touching the row.
TEST_P(TipoMovGravacao, TheFamilySetsUpPagesAndBoxesWithoutModifyingTheType)
{
  // The parent levels are inserted too, so that 3.1.01 and 3.2.01 have their whole chain of codes.
  for (const char* c : {"3", "3.1", "3.1.01", "3.2", "3.2.01"})
    InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Transf ") + c}});
  // With 0 stored for all types, a box found ticked below can only have been ticked by the form's
  // set-up.
  Exec(QStringLiteral("UPDATE TTMV SET FATURAMANUTENCAO = 0 WHERE CODCOLIGADA = 1"));
  AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                              "MASCARANUMEROMOV = '######'"),
               QStringLiteral("3.2.01"));
  // Reopened to load the rows just inserted by SQL.
  Dm->TTMV->Close();
  Dm->TTMV->Open();
  // True only for a page that is in the tree and not hidden. An absent page also gives false,
  // which is why existe is asked separately where the difference matters.
  const auto pagina = [&](const char* Caminho) {
    QTreeWidgetItemIterator it(Form->tvPaginas);
    for (; *it; ++it)
      if ((*it)->text(0) == QString::fromUtf8(Caminho))
        return !(*it)->isHidden();
    return false;
  };
  const auto existe = [&](const char* Caminho) {
    QTreeWidgetItemIterator it(Form->tvPaginas);
    for (; *it; ++it)
      if ((*it)->text(0) == QString::fromUtf8(Caminho))
        return true;
    return false;
  };
  struct Caso {
    const char* Codigo;
    bool Financeiro;  // the page is in the tree
    const char* Faturamento;  // caption of the billing page
    const char* GeraMov;
    bool GeraNaInclusao;  // "Gerar Financeiro na Inclusão" ticked and disabled
    bool Deducao;  // the freight deduction shown
  } casos[] = {
      {"1.2.01", true, "Faturamento - Compras", "Gera Movimento de Compra", false, false},
      {"2.2.01", true, "Faturamento - Vendas", "Gera Movimento de Venda", false, true},
      {"3.1.01", false, "Integração Transferência", "Gera Movimento de Transferência", true, false},
      {"3.2.01", true, "Integração Transferência", "Gera Movimento de Transferência", true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // Moving the shared dataset is all that is done; the form sets itself up from the new current
    // row.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Codigo)));
    EXPECT_EQ(Dm->TTMV->State(), dsBrowse);  // moving to a type does not edit it
    EXPECT_EQ(pagina("Financeiro"), c.Financeiro);
    EXPECT_TRUE(existe(c.Faturamento));
    // The purchase and the sale have the page under their own caption but hidden; the two
    // transfers show it.
    EXPECT_EQ(pagina(c.Faturamento), c.Codigo[0] == '3');  // offered to orders and transfers
    auto* gera = qobject_cast<QAbstractButton*>(Form->Controle(QStringLiteral("TTMV.GERAMOVPED")));
    EXPECT_EQ(gera->text(), QString::fromUtf8(c.GeraMov));
    auto* inclusao = qobject_cast<QCheckBox*>(Form->Controle(QStringLiteral("TTMV.FATURAMANUTENCAO")));
    // Both conditions must hold together, so false also covers a box that is ticked but can still
    // be changed.
    EXPECT_EQ(inclusao->isChecked() && !inclusao->isEnabled(), c.GeraNaInclusao);
    // isHidden looks at the control's own flag. isVisible would be false for any control on a page
    // not currently shown.
    EXPECT_EQ(!Form->Controle(QStringLiteral("TTMVEXT.DEDUZIRVALORCTRCMOV"))->isHidden(), c.Deducao);
  }
  // The form showed the box ticked for 3.1.01, yet the row keeps its 0: browsing changes the
  // display alone.
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT FATURAMANUTENCAO FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '3.1.01'")).toInt(),
      0);
  // saved, a transfer always generates its entries on inclusion
  Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '3.2.01', '1', 1)"));
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("3.2.01")));
  Poe(QStringLiteral("TTMV.NOME"), QStringLiteral("Transferencia"));
  Form->btnSalvar->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  // The test edited just the name, so the step from 0 to 1 comes from the save itself.
  EXPECT_EQ(
      Valor(QStringLiteral("SELECT FATURAMANUTENCAO FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = '3.2.01'")).toInt(),
      1);
}

TEST_P(TipoMovGravacao, TheFormsHintsWaitLongerThanTheApplications)
{
  QWidget* w = Form->Controle(QStringLiteral("TTMV.NOME"));
  // The delay is in milliseconds. The widget is passed along so that a style set on the form can
  // answer for its own controls; the next line shows the application's style keeps another value.
  EXPECT_EQ(w->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w), 5000);
  EXPECT_NE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 5000);
}

TEST_P(TipoMovGravacao, AnOptionalBillingTableIsOfferedWhereItsBitsSay)
{
  // The form from SetUp was built under the old parameters. It goes first, then the row is changed
  // and the parameters already read are dropped, and only then is a new form built.
  Form.reset();
  Exec(QStringLiteral("UPDATE zPAR SET USATABESTOQUE2 = 2, USATABESTOQUE3 = 6, NOMETABESTOQUE2 = 'Acabamento'"));
  LimpaParametrosGerais();
  Form.reset(CreateForm<TfdTipoMov>(nullptr));
  Form->Show();
  // Groups are found by their Tag property. One without it reads as 0 and so cannot match the tags
  // asked for.
  const auto grupo = [&](int Tag) -> QGroupBox* {
    for (QGroupBox* g : Form->findChildren<QGroupBox*>())
      if (g->property("Tag").toInt() == Tag)
        return g;
    return nullptr;
  };
  // Value 2 for the second table shows group 601 but not 501. Value 6, which is 4 + 2, shows both
  // 502 and 602 for the third. So bit 2 governs the 60x group and bit 4 the 50x group.
  struct Caso {
    int Tag;
    bool Visivel;
  } casos[] = {{501, false}, {601, true}, {502, true}, {602, true}, {500, false}, {600, false}};
  for (const Caso& c : casos) {
    QGroupBox* g = grupo(c.Tag);
    ASSERT_NE(g, nullptr) << c.Tag;
    EXPECT_EQ(!g->isHidden(), c.Visivel) << c.Tag;
  }
  // The caption takes the table's name from the parameters, NOMETABESTOQUE2 for tag 601.
  EXPECT_EQ(grupo(601)->title(), QStringLiteral("Editar Acabamento"));
}

// A parameter changed on the form switches the controls depending on it.
TEST_P(TipoMovGravacao, AChangedParameterSwitchesItsDependentControls)
{
  // The pointers are kept over the change of type, as the form shows, hides and enables the same
  // controls.
  QWidget* carrega = Form->Controle(QStringLiteral("TTMVEXT.CARREGALOTEMAISANTIGO"));
  QWidget* consiste = Form->Controle(QStringLiteral("TITMTMV.CONSISTELOTE"));
  // shown for the exit families only: a sale is browsed
  EXPECT_TRUE(carrega->isHidden());
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  EXPECT_FALSE(carrega->isHidden());
  Poe(QStringLiteral("TTMVEXT.CARREGALOTEMAISANTIGO"), QStringLiteral("1"));
  EXPECT_FALSE(consiste->isEnabled());
  // Cleared first because the two parameters exclude each other: while this one is on, the lot
  // check is disabled and could not be clicked below.
  Poe(QStringLiteral("TTMVEXT.CARREGALOTEMAISANTIGO"), QStringLiteral("0"));
  EXPECT_TRUE(consiste->isEnabled());
  Poe(QStringLiteral("TITMTMV.CONSISTELOTE"), QStringLiteral("1"));
  EXPECT_FALSE(carrega->isEnabled());
  // The excluded parameter must also be 0 in the dataset, not merely greyed out on the form.
  EXPECT_EQ(Dm->TTMVEXT->FieldByName(QStringLiteral("CARREGALOTEMAISANTIGO"))->AsInteger(), 0);

  // the item kind "S" switches the maximum discounts and the maxima's consistency off (in
  // the discount group, switched on first)
  Poe(QStringLiteral("TITMTMV.USADESCIT"), QStringLiteral("1"));
  // "S" comes first to switch everything off, so that "A" proves the controls come back. "P" then
  // keeps the discounts but loses the maxima check.
  struct Caso {
    const char* Tipo;
    bool Descontos;
    bool Maximos;
  } casos[] = {{"S", false, false}, {"A", true, true}, {"P", true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Poe(QStringLiteral("TTMV.TIPOIDENTIFIC"), QLatin1String(c.Tipo));
    EXPECT_EQ(Form->Controle(QStringLiteral("TITMTMV.DESCMAXIMOIT"))->isEnabled(), c.Descontos);
    EXPECT_EQ(Form->Controle(QStringLiteral("TITMTMV.DESCMAXIMOITSERVICO"))->isEnabled(), c.Descontos);
    EXPECT_EQ(Form->Controle(QStringLiteral("TITMTMV.CONSISTIRMAXPRODESERV"))->isEnabled(), c.Maximos);
  }

  // accounting events switched on turn the billing's direct accounting off, with a word
  Poe(QStringLiteral("TTMV.CONTABILLAN"), QStringLiteral("C"));
  Dialogos->Answer(mrOk, QStringLiteral("Ao escolher contabilizar a inclusão diretamente"));
  Poe(QStringLiteral("TTMV.USAREVC"), QStringLiteral("1"));
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("CONTABILLAN"))->AsString(), QStringLiteral("N"));
  // Ends the pending edit, and its confirmation, before a new type is begun.
  Desfaz();

  // a new purchase type with emitter "F" and no destination gets destination "E"
  Form->btnNovo->click();
  ASSERT_EQ(Dm->TTMV->State(), dsInsert);
  // The code typed places the new row in the purchase family, on which the rule for the
  // destination depends.
  DigitaCodigo(Form->cCODTMV, QStringLiteral("1.2.02"));
  // Emptied explicitly, because the rule fills in a missing destination and a value already there
  // would hide its effect.
  Dm->TTMV->FieldByName(QStringLiteral("TIPODESTIN"))->Clear();
  Poe(QStringLiteral("TTMV.TIPOEMITENTE"), QStringLiteral("F"));
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("TIPODESTIN"))->AsString(), QStringLiteral("E"));
  // Drops the insert, so type 1.2.02 is never stored.
  Desfaz();
}

// Supplies the parameters for the TEST_P cases above; without an instantiation gtest runs none of
// them.
QX_INSTANTIATE_DB_TEST(TipoMovGravacao);

}  // namespace
