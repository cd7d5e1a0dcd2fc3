// The customer/supplier edit form as a user drives it: keys typed into its controls, its
// buttons clicked, its questions answered, then the database read.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "LookupTyping.h"
#include "CliforEndereco.h"
#include "PEdCfoContato.h"
#include "PEdCfoExt.h"
#include "QXSViewTools.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "PLFrameCEP.h"
#include "PLFrameMorada.h"
#include "PortugalFixture.h"
#include "QXSChild.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

class CliForJanela : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    FParametros = *ParametrosPecuno();
    FBase = TFrmCEP::BaseCarregada;
    FPesquisa = TFrmCEP::PesquisaCEP;
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (1, 7, 'Serraria', "
                       "'Serraria do Vale')"));
    Exec(
        QStringLiteral("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES "
                       "('03202', 'ES', 'Cachoeiro de Itapemirim'), ('50308', 'SP', 'São Paulo')"));
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    TFrmCEP::BaseCarregada = FBase;
    TFrmCEP::PesquisaCEP = FPesquisa;
    *ParametrosPecuno() = FParametros;
  }
  static TPECXParametros* Par() { return ParametrosPecuno(); }
  TfdCliForExt* AbreForm()
  {
    TfQXSChild::ShowChildForm(TFormReference(fdCliForExt), FormClassOf<TfdCliForExt>(), false);
    QCoreApplication::processEvents();
    return fdCliForExt;
  }
  // A party of company 1 stored before the form opens.
  void Parte(const char* Codigo, const char* Cgc, const char* Pessoa = "J")
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR, "
                         "CGCCFO, ATIVO) VALUES (1, :1, :2, :3, 1, :4, :5, 1)"),
                     {QString::fromLatin1(Codigo), QStringLiteral("Pedreira ") + QLatin1String(Codigo),
                      QStringLiteral("Pedreira ") + QLatin1String(Codigo), QString::fromLatin1(Pessoa),
                      QString::fromLatin1(Cgc)});
  }
  // A new row with its code and name typed, of the category given.
  static void Novo(TfdCliForExt* F, const QString& Codigo, int Categoria = 1)
  {
    F->btnNovo->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(F->GetDataSet()->State(), dsInsert);
    Digita(F->cCODCFO, Codigo);
    Digita(F->cNOMEFANTASIA, QStringLiteral("Granitos ") + Codigo);
    F->cPAGREC->Button(0)->click();
    F->cPESSOAFISOUJUR->Button(Categoria)->click();
  }
  // The texts of the dialogs shown since Marca.
  QStringList Dialogos(qsizetype Marca) const
  {
    QStringList l;
    for (qsizetype i = Marca; i < Base->Shown().size(); ++i)
      l << Base->Shown().at(i).Text;
    return l;
  }
  QString Campo(TfdCliForExt* F, const char* Nome) const
  {
    return F->GetDataSet()->FieldByName(QString::fromLatin1(Nome))->AsString();
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  QString Texto(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant()).toString();
  }

private:
  TPECXParametros FParametros;
  std::function<bool()> FBase;
  std::function<bool(const QString&, TEnderecoCEP&)> FPesquisa;
};

// A company customer typed field by field: its CNPJ typed as bare digits is stored
// formatted, with the defaults row of the branch chosen on "Defaults". A wrong number, or
// a CPF under "Pessoa Jurídica" while the category must agree, is refused with one
// message, the focus stays on the number and nothing is stored; without that parameter
// the CPF only warns.
TEST_P(CliForJanela, ATaxNumberTypedAsDigitsIsCheckedAndStoredFormatted)
{
  const struct {
    const char* Codigo;
    const char* Digitos;
    bool Consiste;
    const char* Mensagem;
    const char* Gravado;  // nullptr: refused
  } casos[] = {
      {"C00001", "11222333000181", false, nullptr, "11.222.333/0001-81"},
      {"C00002", "11222333000182", false, "Valor inválido de CNPJ / CPF / CEI.", nullptr},
      {"C00003", "52998224725", true,
       "A categoria de Cliente/Fornecedor selecionada não esta coerente com o CNPJ/CPF informado.", nullptr},
      {"C00004", "52998224725", false,
       "A categoria de Cliente/Fornecedor selecionada não esta coerente com o CNPJ/CPF informado.", "529.982.247-25"},
  };
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Par()->ConsisteCategoriaCliFor = c.Consiste;
    const QString codigo = QString::fromLatin1(c.Codigo);
    Novo(f, codigo);
    const qsizetype marca = Base->Shown().size();
    if (c.Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    Digita(f->cCGCCFO, QString::fromLatin1(c.Digitos));
    EXPECT_EQ(Dialogos(marca).size(), c.Mensagem ? 1 : 0) << Dialogos(marca).join(u'|').toStdString();
    if (!c.Gravado) {
      EXPECT_EQ(QApplication::focusWidget(), f->cCGCCFO);
      // the save runs the field's exit again: the same refusal, nothing stored
      Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
      f->btnSalvar->click();
      QCoreApplication::processEvents();
      EXPECT_EQ(Dialogos(marca).size(), 2);
      EXPECT_EQ(f->GetDataSet()->State(), dsInsert);
      EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CODCFO = :1"), {codigo}), "0");
      EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFODEF WHERE CODCFO = :1"), {codigo}), "0");
      Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
      f->btnDesfazer->click();
      QCoreApplication::processEvents();
      continue;
    }
    EXPECT_EQ(Campo(f, "CGCCFO"), c.Gravado);
    f->PageCtrl->setCurrentWidget(f->tsDefaults);
    TypeIntoSearch(f->cLOOKCODFILIAL, QStringLiteral("7"));
    f->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialogos(marca).size(), c.Mensagem ? 1 : 0) << Dialogos(marca).join(u'|').toStdString();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CGCCFO FROM FCFO WHERE CODCOLIGADA = 1 AND CODCFO = :1"), {codigo}),
              c.Gravado);
    EXPECT_EQ(Texto(QStringLiteral("SELECT CODFILIAL FROM FCFODEF WHERE CODCOLIGADA = 1 AND CODCOLCFO = 1 AND CODCFO "
                                   "= :1"),
                    {codigo}),
              "7");
    f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
  }
}

// A CNPJ another party holds: a warning, or a refusal when CNPJs must be unique. The
// button beside the number lists the other parties with it; with no number it says so.
TEST_P(CliForJanela, ARepeatedTaxNumberWarnsOrIsRefusedAndItsHoldersAreListed)
{
  Parte("C00009", "11.222.333/0001-81");
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  Novo(f, QStringLiteral("C00001"));
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("Nenhum CNPJ/CPF/CEI foi digitado"));
  f->btnCFOExistente->click();
  EXPECT_FALSE(f->btnCFOExistente->isChecked());
  EXPECT_FALSE(f->pnlCFOExistente->isVisible());
  EXPECT_EQ(Dialogos(marca).size(), 1);

  const struct {
    bool Unico;
    const char* Codigo;
    bool Gravado;
  } casos[] = {{true, "C00001", false}, {false, "C00002", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    Par()->CNPJUnico = c.Unico;
    if (f->GetDataSet()->State() != dsInsert)
      Novo(f, QString::fromLatin1(c.Codigo));
    const qsizetype antes = Base->Shown().size();
    Base->Answer(mrOk, QStringLiteral("O cliente/fornecedor C00009"));
    Digita(f->cCGCCFO, QStringLiteral("11222333000181"));
    ASSERT_EQ(Dialogos(antes).size(), 1);
    EXPECT_TRUE(Dialogos(antes).at(0).contains(QStringLiteral("já está cadastrado com este CNPJ")));
    EXPECT_EQ(Base->Shown().last().Type, c.Unico ? mtError : mtWarning);
    EXPECT_EQ(QApplication::focusWidget() == f->cCGCCFO, c.Unico);

    f->btnCFOExistente->click();
    ASSERT_TRUE(f->btnCFOExistente->isChecked());
    EXPECT_TRUE(f->pnlCFOExistente->isVisible());
    TDataSet* q = f->qCFOExistente;
    ASSERT_TRUE(q->Active());
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("CODCFO"))->AsString(), "C00009");
    EXPECT_EQ(q->FieldByName(QStringLiteral("NOMEFANTASIA"))->DisplayLabel, "Nome Fantasia");
    f->btnCFOExistente->click();
    EXPECT_FALSE(f->pnlCFOExistente->isVisible());
    EXPECT_FALSE(q->Active());

    if (c.Unico)
      Base->Answer(mrOk, QStringLiteral("já está cadastrado com este CNPJ"));
    f->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFO WHERE CGCCFO = '11.222.333/0001-81'")),
              c.Gravado ? "2" : "1");
    if (!c.Gravado) {
      Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
      f->btnDesfazer->click();
      QCoreApplication::processEvents();
    }
  }
}

// The main address: eight digits into CEP are stored with their dash and fill the street,
// state and city from the postal base; a municipality left from another state is refused
// at the save with nothing stored; "Repetir Endereço" copies the main address into the
// payment and delivery ones; choosing another state clears the municipality.
TEST_P(CliForJanela, TheMainAddressIsCheckedAndRepeatedForPaymentAndDelivery)
{
  TFrmCEP::BaseCarregada = [] { return true; };
  TFrmCEP::PesquisaCEP = [](const QString& Cep, TEnderecoCEP& E) {
    const bool se = Cep == QLatin1String("01001000");
    E.CEP = Cep;
    E.UF = se ? QStringLiteral("SP") : QStringLiteral("ES");
    E.Cidade = se ? QStringLiteral("São Paulo") : QStringLiteral("Cachoeiro de Itapemirim");
    E.TipoLogradouro = QStringLiteral("Praça");
    E.Logradouro = se ? QStringLiteral("da Sé") : QStringLiteral("Jerônimo Monteiro");
    E.Bairro = QStringLiteral("Centro");
    return true;
  };
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  Novo(f, QStringLiteral("C00001"));
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  EXPECT_EQ(f->PageCtrlEndereco->currentWidget(), f->tsPrincipal);
  Digita(f->frameCEP->edtCEP, QStringLiteral("29300000"));
  EXPECT_EQ(Campo(f, "CEP"), "29300-000");
  EXPECT_EQ(Campo(f, "CODETD"), "ES");
  EXPECT_EQ(Campo(f, "RUA"), "Praça Jerônimo Monteiro");
  TypeIntoSearch(f->cMunicipio, QStringLiteral("03202"));
  EXPECT_EQ(Campo(f, "CODMUNICIPIO"), "03202");
  EXPECT_EQ(Campo(f, "CIDADE"), "Cachoeiro de Itapemirim");

  // another postal code moves the state away from the municipality
  Digita(f->frameCEP->edtCEP, QStringLiteral("01001000"));
  EXPECT_EQ(Campo(f, "CODETD"), "SP");
  const qsizetype marca = Base->Shown().size();
  Base->Answer(mrOk, QStringLiteral("Estado do Cliente/Fornecedor incompatível com o Município informado."));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca).size(), 1);
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFO")), "0");
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFODEF")), "0");
  EXPECT_EQ(Campo(f, "CODMUNICIPIO"), "03202");

  Base->Answer(mrYes, QStringLiteral("Deseja copiar endereço para entrega e pagamento?"));
  f->btnRepetir->click();
  for (const char* s : {"PGTO", "ENTREGA"}) {
    SCOPED_TRACE(s);
    EXPECT_EQ(Campo(f, (QByteArray("RUA") + s).constData()), "Praça da Sé");
    EXPECT_EQ(Campo(f, (QByteArray("CEP") + s).constData()), "01001-000");
    EXPECT_EQ(Campo(f, (QByteArray("CODETD") + s).constData()), "SP");
  }
  TypeIntoSearch(f->cLOOKCODETD, QStringLiteral("ES"));
  EXPECT_EQ(Campo(f, "CODMUNICIPIO"), "");
  EXPECT_EQ(Campo(f, "CIDADE"), "");
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca).size(), 2) << Dialogos(marca).join(u'|').toStdString();
  EXPECT_EQ(Texto(QStringLiteral("SELECT CEP || '/' || CODETD || '/' || RUAPGTO || '/' || CEPENTREGA || '/' || "
                                 "COALESCE(CODMUNICIPIO, '-') FROM FCFO WHERE CODCFO = 'C00001'")),
            "01001-000/ES/Praça da Sé/01001-000/-");
}

// Moving to the next record writes the pending change of the one left; a change the checks
// refuse keeps the user on the record, in edit, with one warning and nothing written.
TEST_P(CliForJanela, MovingAwayWritesThePendingChangeOrStaysOnTheRefusedRecord)
{
  Parte("C00001", "");
  Parte("C00002", "");
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  TDataSet* d = f->GetDataSet();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), QStringLiteral("C00001")));
  const QString proximo = [d] {
    d->Next();
    const QString c = d->FieldByName(QStringLiteral("CODCFO"))->AsString();
    d->Prior();
    return c;
  }();
  ASSERT_EQ(proximo, "C00002");
  const qsizetype marca = Base->Shown().size();
  Digita(f->cNOMEFANTASIA, QStringLiteral("Marmores do Norte"));
  f->btnNext->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(Campo(f, "CODCFO"), "C00002");
  EXPECT_EQ(Texto(QStringLiteral("SELECT NOMEFANTASIA FROM FCFO WHERE CODCFO = 'C00001'")), "Marmores do Norte");

  Par()->EstadoObrig = true;
  Digita(f->cNOMEFANTASIA, QStringLiteral("Granitos do Sul"));
  Base->Answer(mrOk, QStringLiteral("O campo Estado é obrigatório."));
  f->btnNext->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(Dialogos(marca).size(), 1);
  EXPECT_EQ(Base->Shown().last().Type, mtWarning);
  EXPECT_EQ(Campo(f, "CODCFO"), "C00002");
  EXPECT_EQ(Campo(f, "NOMEFANTASIA"), "Granitos do Sul");
  EXPECT_EQ(d->State(), dsEdit);
  EXPECT_EQ(Texto(QStringLiteral("SELECT NOMEFANTASIA FROM FCFO WHERE CODCFO = 'C00002'")), "Pedreira C00002");
  Par()->EstadoObrig = false;
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca).size(), 1);
  EXPECT_EQ(Texto(QStringLiteral("SELECT NOMEFANTASIA FROM FCFO WHERE CODCFO = 'C00002'")), "Granitos do Sul");
}

// "Global" can be ticked only on a new row and only when shared parties are accepted;
// ticked, the last codes are those of the shared rows and the row is saved at company 0.
TEST_P(CliForJanela, GlobalIsOfferedOnlyOnANewRowWhenSharedPartiesAreAccepted)
{
  Parte("C00009", "");
  for (const bool aceita : {false, true}) {
    SCOPED_TRACE(aceita);
    Par()->AceitaCfoGlobal = aceita;
    QPointer<TfdCliForExt> f = AbreForm();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->cCODCOLIGADA->isEnabled());
    Novo(f, aceita ? QStringLiteral("C00001") : QStringLiteral("C00002"));
    EXPECT_EQ(f->cCODCOLIGADA->isEnabled(), aceita);
    EXPECT_EQ(f->lUltimoCli->text(), "Último Cliente:");
    if (aceita) {
      f->cCODCOLIGADA->click();
      EXPECT_EQ(f->lUltimoCli->text(), "Último Cliente Global:");
      EXPECT_EQ(f->lUltimoFor->text(), "Último Fornecedor Global:");
    }
    f->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->cCODCOLIGADA->isEnabled());
    f->Close();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, COALESCE(CODCOLCHAVESESTRANG, -1) FROM FCFO WHERE "
                                  "CODCFO <> 'C00009' ORDER BY CODCFO")),
            "0,C00001,-1;1,C00002,1");
}

// At its least size the form fits a 1366x768 screen, and no caption shows a column's name.
TEST_P(CliForJanela, TheFormFitsTheScreenAndNamesNoColumn)
{
  Par()->UsarOpCliFor = true;
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  const QSize minimo = f->minimumSizeHint().expandedTo(f->minimumSize());
  EXPECT_LE(minimo.width(), 1366);
  EXPECT_LE(minimo.height(), 768);
  QStringList colunas;
  for (TDataSet* d : {f->GetDataSet(), f->dsFCFODef->DataSet()})
    for (int i = 0; i < d->FieldCount(); ++i)
      colunas << d->Fields(i)->FieldName;
  QStringList cruas;
  const auto confere = [&](const QString& Texto) {
    QString t = Texto;
    t.remove(u'&').remove(u':');
    // the postal code and the CEI are called by their own names
    if (colunas.contains(t.trimmed()) && t.trimmed() != QLatin1String("CEP") && t.trimmed() != QLatin1String("CEI"))
      cruas << t;
  };
  for (QLabel* l : f->findChildren<QLabel*>())
    confere(l->text());
  for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
    confere(b->text());
  for (QGroupBox* g : f->findChildren<QGroupBox*>())
    confere(g->title());
  for (int i = 0; i < f->PageCtrl->count(); ++i)
    confere(f->PageCtrl->tabText(i));
  EXPECT_EQ(cruas, QStringList());
}

// Contacts typed in their dialog wait in the record and are written by its save; a name the
// party already has is refused, and Desfazer drops a contact not yet saved. A further
// delivery address is written by its own dialog with its own identifier.
TEST_P(CliForJanela, ContactsAreSavedWithTheRecordAndDeliveryAddressesByTheirDialog)
{
  Parte("C00001", "");
  Exec(
      QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME) VALUES (1, 'C00001', 1, "
                     "'Maria Souza')"));
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  ASSERT_EQ(Campo(f, "CODCFO"), "C00001");
  f->PageCtrl->setCurrentWidget(f->tsContatos);
  const auto contato = [this, f](const char* Nome, const char* Recusa) {
    When<TfdCliForContato>([this, Nome, Recusa](TfdCliForContato* D) {
      Digita(D->cNOME, QString::fromLatin1(Nome));
      if (UsuarioAtual.ConfirmaBtnOk)
        Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
      if (Recusa)
        Base->Answer(mrOk, QString::fromUtf8(Recusa));
      D->btnOK->click();
      if (Recusa) {
        D->GetDataSet()->Cancel();
        D->btnCancelar->click();
      }
    });
    f->pnlFcfoContato->ButtonNew->Button()->click();
    // the closed dialog goes, as when the event loop gets back
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  };
  contato("Maria Souza", "O contato \"Maria Souza\" já está cadastrado.");
  contato("Joao Silva", nullptr);
  contato("Ana Lima", nullptr);
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFOCONTATO")), "1");
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME FROM FCFOCONTATO WHERE CODCFO = 'C00001' ORDER BY NOME")),
            "Ana Lima;Joao Silva;Maria Souza");

  contato("Pedro Alves", nullptr);
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazer->click();
  QCoreApplication::processEvents();
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM FCFOCONTATO")), "3");

  f->PageCtrl->setCurrentWidget(f->tsEnderecosEntrega);
  When<TfdCliForEndereco>([this](TfdCliForEndereco* D) {
    Digita(D->cRUA, QStringLiteral("Rua das Pedras"));
    Digita(D->cCIDADE, QStringLiteral("Vitoria"));
    if (UsuarioAtual.ConfirmaBtnOk)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  f->pnlEndereco->ButtonNew->Button()->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, RUA, CIDADE, CASE WHEN IDENDERECO > 0 THEN 'id' END "
                                  "FROM ZENDERECO")),
            "1,C00001,Rua das Pedras,Vitoria,id");
  EXPECT_EQ(f->dbgEndereco->DataSet()->RecordCount(), 1);
}

// In Portugal the address is typed in the frame: district, municipality and a parish of the
// municipality are taken and written with the party, the district's country and the
// municipality's name filling PAIS and CIDADE; the parish search offers the municipality's
// parishes, and a parish left from another municipality is refused at the save with its
// message and nothing changes. The Brazilian registrations are hidden.
TEST_P(CliForJanela, PortugueseAddressIsSavedWithItsParish)
{
  TPortugal portugal(Db);
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  TFrmMorada* m = f->FrmMoradaPrincipal;
  EXPECT_FALSE(m->isHidden());
  EXPECT_TRUE(f->pnlEnderecoPrincipal->isHidden());
  EXPECT_TRUE(f->cINSCRESTADUAL->isHidden());
  EXPECT_TRUE(f->grpIdentidade->isHidden());
  EXPECT_EQ(f->lCGCCFO->text(), QStringLiteral("Número do Contribuinte:"));
  Novo(f, QStringLiteral("P00001"));
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  QCoreApplication::processEvents();
  const qsizetype marca = Base->Shown().size();
  Digita(m->cRUA, QStringLiteral("Rua Augusta"));
  Digita(m->cCODETD, QStringLiteral("LX"));
  TypeIntoSearch(m->cCODMUNICIPIO, QStringLiteral("1106"));
  TypeIntoSearch(m->cCODFREGUESIA, QStringLiteral("F01"));
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(Campo(f, "PAIS"), "Portugal");
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT RUA, CODETD, CODMUNICIPIO, PAIS, CIDADE FROM FCFO WHERE CODCFO = 'P00001'")),
            "Rua Augusta,LX,1106,Portugal,Lisboa");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODFREGUESIA FROM FCFOPT WHERE CODCFO = 'P00001'")), "1,F01");

  // the parish search offers the municipality's parishes only
  Base->Answer(mrOk, QStringLiteral("Registro não existe."));
  TypeIntoSearch(m->cCODFREGUESIA, QStringLiteral("F02"));
  TypeIntoSearch(m->cCODFREGUESIA, QStringLiteral("F01"));
  TypeIntoSearch(m->cCODMUNICIPIO, QStringLiteral("1105"));
  Base->Answer(mrOk, QStringLiteral("Freguesia incompatível com concelho e distrito informados."));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_NE(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODMUNICIPIO, CODFREGUESIA FROM FCFO, FCFOPT WHERE FCFO.CODCFO = "
                                  "'P00001' AND FCFOPT.CODCFO = FCFO.CODCFO")),
            "1106,F01");
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazer->click();
  QCoreApplication::processEvents();
}

// In Portugal a contact's parish typed in the contact dialog's frame stays with the contact
// after the dialog closes, and the party's save writes both.
TEST_P(CliForJanela, AContactsParishIsSavedAfterItsDialogCloses)
{
  TPortugal portugal(Db);
  Parte("C00001", "");
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  ASSERT_EQ(Campo(f, "CODCFO"), "C00001");
  f->PageCtrl->setCurrentWidget(f->tsContatos);
  When<TfdCliForContato>([this](TfdCliForContato* D) {
    EXPECT_FALSE(D->FrmMorada->isHidden());
    EXPECT_TRUE(D->pnlEndereco->isHidden());
    Digita(D->cNOME, QStringLiteral("Maria Souza"));
    D->PageCtrl->setCurrentWidget(D->tsEndereco);
    QCoreApplication::processEvents();
    Digita(D->FrmMorada->cCODETD, QStringLiteral("LX"));
    TypeIntoSearch(D->FrmMorada->cCODMUNICIPIO, QStringLiteral("1105"));
    TypeIntoSearch(D->FrmMorada->cCODFREGUESIA, QStringLiteral("F02"));
    if (UsuarioAtual.ConfirmaBtnOk)
      Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  f->pnlFcfoContato->ButtonNew->Button()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_EQ(fdCliForContato, nullptr);
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT NOME, CODETD, CODMUNICIPIO FROM FCFOCONTATO WHERE CODCFO = 'C00001'")),
            "Maria Souza,LX,1105");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDCONTATO, CODFREGUESIA FROM FCFOCONTATOPT WHERE CODCFO = 'C00001'")),
            "1,F02");
}

// In Portugal the payment and delivery addresses are typed in their own frames, over the
// columns of their address: each is written with its parish, its district's country and its
// municipality's name; a delivery parish left from another municipality is refused at the
// save with the frame's message and cleared, and nothing changes.
TEST_P(CliForJanela, PaymentAndDeliveryAddressesAreTypedInTheirFramesInPortugal)
{
  TPortugal portugal(Db);
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  for (const auto* e : {&f->EndPagamento, &f->EndEntrega}) {
    EXPECT_FALSE(e->Morada->isHidden()) << e->Sufixo.toStdString();
    EXPECT_TRUE(e->Painel->isHidden()) << e->Sufixo.toStdString();
  }
  EXPECT_EQ(f->FrmMoradaPgto, f->EndPagamento.Morada);
  EXPECT_EQ(f->FrmMoradaEntrega, f->EndEntrega.Morada);
  Novo(f, QStringLiteral("P00002"));
  f->PageCtrl->setCurrentWidget(f->tsEndereco);
  const qsizetype marca = Base->Shown().size();
  const struct {
    QWidget* Pagina;
    TFrmMorada* Frame;
    const char* Rua;
    const char* Localidade;
    const char* Municipio;
    const char* Freguesia;
  } enderecos[] = {{f->tsPagamento, f->FrmMoradaPgto, "Rua do Ouro", "Baixa", "1105", "F02"},
                   {f->tsEntrega, f->FrmMoradaEntrega, "Avenida da Liberdade", "Alfama", "1106", "F01"}};
  for (const auto& e : enderecos) {
    f->PageCtrlEndereco->setCurrentWidget(e.Pagina);
    QCoreApplication::processEvents();
    Digita(e.Frame->cRUA, QString::fromUtf8(e.Rua));
    Digita(e.Frame->cLOCALIDADE, QString::fromUtf8(e.Localidade));
    Digita(e.Frame->cCODETD, QStringLiteral("LX"));
    TypeIntoSearch(e.Frame->cCODMUNICIPIO, QString::fromLatin1(e.Municipio));
    TypeIntoSearch(e.Frame->cCODFREGUESIA, QString::fromLatin1(e.Freguesia));
  }
  EXPECT_EQ(Dialogos(marca), QStringList());
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(f->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT RUAPGTO, LOCALIDADEPGTO, CODETDPGTO, CODMUNICIPIOPGTO, PAISPAGTO, "
                                  "CIDADEPGTO FROM FCFO WHERE CODCFO = 'P00002'")),
            "Rua do Ouro,Baixa,LX,1105,Portugal,Cascais");
  EXPECT_EQ(Linhas(QStringLiteral("SELECT RUAENTREGA, LOCALIDADEENTREGA, CODETDENTREGA, CODMUNICIPIOENTREGA, "
                                  "PAISENTREGA, CIDADEENTREGA FROM FCFO WHERE CODCFO = 'P00002'")),
            "Avenida da Liberdade,Alfama,LX,1106,Portugal,Lisboa");
  // the main address, left empty, keeps no country
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COALESCE(PAIS, '-') PAIS, COALESCE(RUA, '-') RUA FROM FCFO WHERE CODCFO = "
                                  "'P00002'")),
            "-,-");
  EXPECT_EQ(Linhas(QStringLiteral(
                "SELECT COALESCE(CODFREGUESIA, '-') CODFREGUESIA, CODFREGUESIAPGTO, CODFREGUESIAENTREGA FROM "
                "FCFOPT WHERE CODCFO = 'P00002'")),
            "-,F02,F01");

  // a delivery parish of another municipality
  TypeIntoSearch(f->FrmMoradaEntrega->cCODMUNICIPIO, QStringLiteral("1105"));
  Base->Answer(mrOk, QStringLiteral("Freguesia incompatível com concelho e distrito informados."));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca).size(), 1);
  EXPECT_NE(f->GetDataSet()->State(), dsBrowse);
  EXPECT_TRUE(f->Modulo->CliForPT->FieldByName(QStringLiteral("CODFREGUESIAENTREGA"))->IsNull());
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODMUNICIPIOENTREGA, CODFREGUESIAENTREGA FROM FCFO, FCFOPT WHERE "
                                  "FCFO.CODCFO = 'P00002' AND FCFOPT.CODCFO = FCFO.CODCFO")),
            "1106,F01");
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  f->btnDesfazer->click();
  QCoreApplication::processEvents();
}

// The category decides which controls take values: a person has identity, dependants and a
// commercial phone; a company has the simplified-tax option and may be a public body. A
// switch clears what the new category does not take.
TEST_P(CliForJanela, SwitchingTheCategoryClearsWhatTheOtherOneDoesNotTake)
{
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  Novo(f, QStringLiteral("C00001"), 0);
  EXPECT_TRUE(f->grpIdentidade->isEnabled());
  EXPECT_TRUE(f->cNUMDEPENDENTES->isEnabled());
  EXPECT_FALSE(f->cORGAOPUBLICO->isEnabled());
  EXPECT_FALSE(f->cOPTANTEPELOSIMPLES->isEnabled());
  EXPECT_FALSE(f->cTELEFONECOMERCIAL->isHidden());
  Digita(f->cCIDENTIDADE, QStringLiteral("1234567"));
  Digita(f->cCI_ORGAO, QStringLiteral("SSP"));
  Digita(f->cNUMDEPENDENTES, QStringLiteral("2"));
  EXPECT_EQ(Campo(f, "CIDENTIDADE"), "1234567");

  f->cPESSOAFISOUJUR->Button(1)->click();
  EXPECT_EQ(Campo(f, "CIDENTIDADE") + Campo(f, "CI_ORGAO"), "");
  EXPECT_EQ(Campo(f, "NUMDEPENDENTES"), "0");
  EXPECT_FALSE(f->grpIdentidade->isEnabled());
  EXPECT_TRUE(f->cTELEFONECOMERCIAL->isHidden());
  EXPECT_TRUE(f->cORGAOPUBLICO->isEnabled());
  EXPECT_TRUE(f->cOPTANTEPELOSIMPLES->isEnabled());
  f->cORGAOPUBLICO->click();
  f->cOPTANTEPELOSIMPLES->click();
  EXPECT_EQ(Campo(f, "ORGAOPUBLICO") + Campo(f, "OPTANTEPELOSIMPLES"), "11");

  f->cPESSOAFISOUJUR->Button(0)->click();
  EXPECT_EQ(Campo(f, "ORGAOPUBLICO") + Campo(f, "OPTANTEPELOSIMPLES"), "00");
  EXPECT_FALSE(f->cTELEFONECOMERCIAL->isHidden());
}

// Representatives per product type: a row typed on "Repr/Prd" is written when posted, with
// the company and the party's code; the delete asks first and Cancel keeps the row.
TEST_P(CliForJanela, RepresentativesPerProductTypeAreWrittenAsEachRowIsPosted)
{
  Parte("C00001", "");
  Exec(
      QStringLiteral("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME, NOMEFANTASIA, INATIVO) VALUES (1, 'R01', "
                     "'Representante Um', 'Rep Um', 0)"));
  Exec(QStringLiteral("INSERT INTO TTB3 (CODCOLIGADA, CODTB3FAT, DESCRICAO) VALUES (1, 'MAR', 'Marmores')"));
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  f->PageCtrl->setCurrentWidget(f->tsRepPrd);
  ASSERT_TRUE(f->qRep->Active());
  f->btnIncluirRep->click();
  TypeIntoSearch(f->cCODRPR, QStringLiteral("R01"));
  TypeIntoSearch(f->cCODTBFAT, QStringLiteral("MAR"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM ZREPPRD")), "0");
  f->SpeedButton1->click();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCFO, CODRPR, CODTBFAT FROM ZREPPRD")), "1,C00001,R01,MAR");
  EXPECT_EQ(f->qRep->FieldByName(QStringLiteral("DESCREP"))->AsString(), "Rep Um");
  EXPECT_EQ(f->qRep->FieldByName(QStringLiteral("TIPOPRD"))->AsString(), "Marmores");

  for (const int resposta : {mrCancel, mrOk}) {
    Base->Answer(resposta, QStringLiteral("Confirma apagar o registro ?"));
    f->SpeedButton2->click();
    EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM ZREPPRD")), resposta == mrOk ? "0" : "1");
  }
}

// A party's defaults and other data typed on their pages: the carrier is kept on the
// row, the seller, payment conditions and cost centre on its defaults row; the purchase
// condition is offered to suppliers, the sales condition to customers, both to "Ambos".
TEST_P(CliForJanela, ASuppliersDefaultsAndOtherDataAreSavedWithIt)
{
  Exec(QStringLiteral("INSERT INTO TTRA (CODCOLIGADA, CODTRA, NOME, INATIVO) VALUES (1, 'T01', 'Transvale', 0)"));
  Exec(QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME, INATIVO) VALUES (1, 'V01', 'Vendedor Um', 0)"));
  Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '30D', 'Trinta dias')"));
  Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '15D', 'Quinze dias')"));
  Exec(QStringLiteral(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, NOME) VALUES (1, '01.001', '1001', 'Serraria')"));
  QPointer<TfdCliForExt> f = AbreForm();
  ASSERT_TRUE(f);
  Novo(f, QStringLiteral("C00001"));
  // customer, supplier, both: which conditions are offered
  const struct {
    int Botao;
    bool Compra, Venda;
  } casos[] = {{0, false, true}, {1, true, false}, {2, true, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Botao);
    f->PageCtrl->setCurrentWidget(f->tsIdentificacao);
    f->cPAGREC->Button(c.Botao)->click();
    f->PageCtrl->setCurrentWidget(f->tsOutrosDados);
    EXPECT_EQ(!f->cLOOKCODCPG->isHidden(), c.Compra);
    EXPECT_EQ(!f->cLOOKCODCPGVENDA->isHidden(), c.Venda);
  }
  TypeIntoSearch(f->cLOOKCODTRA, QStringLiteral("T01"));
  TypeIntoSearch(f->cLOOKCODVEN, QStringLiteral("V01"));
  TypeIntoSearch(f->cLOOKCODCPG, QStringLiteral("30D"));
  TypeIntoSearch(f->cLOOKCODCPGVENDA, QStringLiteral("15D"));
  f->PageCtrl->setCurrentWidget(f->tsDefaults);
  TypeIntoSearch(f->cLOOKCODCCUSTO, QStringLiteral("01.001"));
  const qsizetype marca = Base->Shown().size();
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Dialogos(marca), QStringList());
  EXPECT_EQ(Linhas(
                QStringLiteral("SELECT F.PAGREC, F.CODTRA, D.CODVEN, D.CODCPG, D.CODCPGVENDA, D.CODCCUSTO FROM FCFO F "
                               "JOIN FCFODEF D ON D.CODCOLCFO = F.CODCOLIGADA AND D.CODCFO = F.CODCFO "
                               "WHERE F.CODCFO = 'C00001'")),
            "3,T01,V01,30D,15D,01.001");
}

QX_INSTANTIATE_DB_TEST(CliForJanela);

}  // namespace
