// The header form's "Integrações" page driven from the sales list: the energy and
// communication fields by the document type's model, "Contribuinte Credenciado" by the
// type's taxes, "Extemporâneo" by the posting date, the fiscal group outside Portugal;
// the fiscal row read after Salvar.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDdMovimento.h"
#include "MDdMovimentoIntegracoes.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "PlenorbQX.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "RastroSqlite.h"
#include "RowsText.h"
#include "QXSApplication.h"
#include "QXSUserSetup.h"
#include "UserAutz.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <optional>

namespace {

class Integracoes : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
             "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, CODMODDOC) VALUES (1, 'NFE', 'Nota Fiscal', '55'), "
             "(1, 'CE', 'Conta de Energia', '06'), (1, 'CT', 'Conta de Telefone', '22')",
             "INSERT INTO DVALORCAMPOS (IDVALORCAMPOS, IDCAMPOS, CODIGO, DESCRICAO, ATIVO) VALUES (1, 1, '04', "
             "'Industrial', '1'), (2, 2, '03', 'Trifásico', '1'), (3, 2, '01', 'Monofásico', '0'), (4, 5, '01', "
             "'Telefonia', '1')",
         })
      Exec(QString::fromUtf8(sql));
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
  }

  TfdMDMovimento* Edita()
  {
    LimpaCachesDoModulo();
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!FVisao || !FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    auto* f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
    if (f) {
      f->PageCtrl->setCurrentWidget(Pagina(f));
      QCoreApplication::processEvents();
    }
    return f;
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static QWidget* Pagina(TfdMDMovimento* F) { return F->tsIntegracaoFiscal->parentWidget()->parentWidget(); }

  static bool PaginaVisivel(TfdMDMovimento* F) { return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina(F))); }

  QString Linhas(const char* Sql) { return qxtest::RowsText(Db, QString::fromLatin1(Sql)); }

  TfvMovimento* FVisao = nullptr;
};

TEST_P(Integracoes, DocumentModelShowsEnergyOrCommunicationFields)
{
  Exec(QStringLiteral("UPDATE TMOV SET CODTDO = 'NFE' WHERE IDMOV = 10"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovIntegracoes* i = f->Integracoes;
  ASSERT_TRUE(PaginaVisivel(f));
  EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(Pagina(f))), QStringLiteral("Integrações"));
  EXPECT_TRUE(i->cOPERACAOCONSUMIDORFINAL->isVisible());
  EXPECT_FALSE(i->cCONTRIBUINTECREDENCIADO->isVisible());
  EXPECT_FALSE(i->cVLRDEDUCAOOUTRO->isVisible());
  // the document type typed on "Cabeçalho" shapes the page at once
  const struct {
    const char* Tdo;
    bool Energia, Utilizacao;
    const char* Conta;  // nullptr: hidden
  } casos[] = {
      {"CE", true, false, "Conta de Consumo:"},
      {"CT", false, true, "Número do Terminal:"},
      {"NFE", false, false, nullptr},
      {"CE", true, false, "Conta de Consumo:"},
  };
  // the type hides the page's tab: its controls are made as they would be when shown
  f->CriaCabecalho();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tdo);
    TypeIntoSearch(f->cCODTDO, QString::fromLatin1(c.Tdo));
    QCoreApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(i->cIDTIPOLIGACAO), static_cast<QWidget*>(i->cIDGRUPOTENSAO),
                       static_cast<QWidget*>(i->cDEMANDAPONTA), static_cast<QWidget*>(i->cDEMANDAFORAPONTA)})
      EXPECT_EQ(w->isVisible(), c.Energia) << w->objectName().toStdString();
    EXPECT_EQ(i->cIDTIPOUTILIZACAO->isVisible(), c.Utilizacao);
    EXPECT_EQ(i->cIDCLASSECONSUMO->isVisible(), c.Conta != nullptr);
    EXPECT_EQ(i->cCONTACONSUMO->isVisible(), c.Conta != nullptr);
    if (c.Conta) {
      EXPECT_EQ(i->lCONTACONSUMO->text(), QString::fromUtf8(c.Conta));
    }
    EXPECT_TRUE(i->cCONTACONSUMO->isEnabled());
  }
  // an energy bill's data typed and picked; the inactive connection type is not offered
  CadastrosMenu::Digita(i->cCONTACONSUMO, QStringLiteral("7788001"));
  CadastrosMenu::Digita(i->cDEMANDAPONTA, QStringLiteral("150"));
  EXPECT_FALSE(i->cIDTIPOLIGACAO->ListDataSet()->Locate(QStringLiteral("CODIGO"), QStringLiteral("01"), {}));
  CadastrosMenu::Digita(i->cIDCLASSECONSUMO, QStringLiteral("04"));
  CadastrosMenu::Digita(i->cIDTIPOLIGACAO, QStringLiteral("03"));
  QTest::mouseClick(i->cOPERACAOCONSUMIDORFINAL, Qt::LeftButton);
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas("SELECT CODTDO FROM TMOV WHERE IDMOV = 10"), QStringLiteral("CE"));
  EXPECT_EQ(Linhas("SELECT CONTACONSUMO, DEMANDAPONTA, IDCLASSECONSUMO, IDTIPOLIGACAO, OPERACAOCONSUMIDORFINAL FROM "
                   "TMOVFISCAL WHERE IDMOV = 10"),
            QStringLiteral("7788001,150,1,2,1"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// Opening a stored sale from its list reads, once each, the movement's columns its rights
// ask (the list's read still holds as stored: no whole row is read for another user's change),
// whether the items have taxes, the party's row for each of its three lookups, whether
// it was copied by reference, its accounting posting, the user's preferences and the supervisor
// mark; the consumption classes, on a page made when first shown, the type's stock location by item, series and
// attachment flag, kept with the type, the name of the list's branch and the revisions, listed
// on a page not shown yet, are not read. Once open, the preferences and the mark are read again: what
// another station stored meanwhile is seen.
TEST_P(Integracoes, OpeningReadsEachCheckOnce)
{
  Exec(QStringLiteral("UPDATE GUSRPAR SET PREFERENCIAS = NULL"));
  QXSUserSetup()->Clear();
  LimpaCachesDoModulo();
  FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(FVisao && FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  std::optional<qxtest::TRastroSqlite> rastro(std::in_place, DefaultConnection());
  auto* f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
  ASSERT_TRUE(f);
  QCoreApplication::processEvents();
  EXPECT_FALSE(f->Integracoes->Criada());
  if (rastro->Ativo()) {
    const struct {
      const char* Leitura;
      int Vezes;
    } casos[] = {{"^SELECT \\* FROM TMOV WHERE", 0},
                 {"^SELECT IDMOV, CODTMV, .* FROM TMOV WHERE", 1},
                 {"^SELECT CASE WHEN EXISTS \\(SELECT 1 FROM TTRBMOV WHERE .*NSEQITMMOV = 0.*NSEQITMMOV > 0", 1},
                 {"^SELECT 1 FROM TTRBMOV", 0},
                 // the party's code, name and CNPJ keys read its row once
                 {"^SELECT CODCFO,.* FROM FCFO WHERE", 1},
                 {"FROM FCFO WHERE", 1},
                 {"FROM TMOVRELAC R, TMOV M", 1},
                 {"FROM ZMOVCONT", 1},
                 {"FROM DVALORCAMPOS WHERE IDCAMPOS = 1 ", 0},
                 {"^SELECT PREFERENCIAS FROM GUSRPAR", 1},
                 {"^SELECT SUPERVISOR FROM GPERMIS", 1},
                 {"^SELECT LOCALESTOQUEPORITEM FROM TTMVEXT", 0},
                 {"^SELECT 1 FROM TTMVSERIE", 0},
                 {"^SELECT ZPERMITEANEXO FROM TTMV", 0},
                 {"^SELECT NOMEFANTASIA FROM GFILIAL", 0},
                 {"FROM ZMOVREVISAO", 0}};
    for (const auto& c : casos)
      EXPECT_EQ(rastro->Conta(
                    QRegularExpression(QString::fromLatin1(c.Leitura), QRegularExpression::CaseInsensitiveOption)),
                c.Vezes)
          << c.Leitura;
  }
  rastro.reset();
  const QString usuario = QXSApplication()->GetCodUsuario(), sistema = QXSApplication()->GetCodSistema();
  EXPECT_TRUE(LeDireitoMenu(usuario, sistema, 1, 1, -1));
  EXPECT_FALSE(QXSUserSetup()->GetBarra());
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 0"));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GUSRPAR SET PREFERENCIAS = :1"),
                   {QStringLiteral("[Usuario]\r\nBarra=TRUE\r\n")});
  EXPECT_FALSE(LeDireitoMenu(usuario, sistema, 1, 1, -1));
  EXPECT_TRUE(QXSUserSetup()->GetBarra());
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1"));
  Exec(QStringLiteral("UPDATE GUSRPAR SET PREFERENCIAS = NULL"));
  QXSUserSetup()->Clear();
  Fecha(f);
}

// The series lookup shows a stored series the type has, and hides one it does not have.
TEST_P(Integracoes, SeriesLookupShownOnlyForASeriesOfTheType)
{
  Exec(QStringLiteral("DELETE FROM TTMVSERIE WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)"));
  for (const auto& [serie, mostra] : {std::pair{"A", true}, std::pair{"Z", false}}) {
    SCOPED_TRACE(serie);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TMOV SET SERIE = :1 WHERE IDMOV = 10"), {QString::fromLatin1(serie)});
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    EXPECT_EQ(!f->cSERIE->isHidden(), mostra);
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// A consumption class registered after a form closed is offered by the next one, whether its
// field shows at the opening or when the document type typed brings it.
TEST_P(Integracoes, ValuesRegisteredSinceTheLastFormAreOffered)
{
  const struct {
    const char* Inicial;
    int Id;
    const char* Codigo;
  } casos[] = {{"CE", 90, "07"}, {"NFE", 91, "08"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Inicial);
    ExecV(QStringLiteral("UPDATE TMOV SET CODTDO = :1 WHERE IDMOV = 10"), {QString::fromLatin1(c.Inicial)});
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    Fecha(f);
    ExecV(QStringLiteral("INSERT INTO DVALORCAMPOS (IDVALORCAMPOS, IDCAMPOS, CODIGO, DESCRICAO, ATIVO) VALUES (:1, 1, "
                         ":2, 'Comercial', '1')"),
          {c.Id, QString::fromLatin1(c.Codigo)});
    // the next form of the same session, the lookup module's lists kept
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(FVisao && FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
    f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
    ASSERT_TRUE(f);
    f->PageCtrl->setCurrentWidget(Pagina(f));
    QCoreApplication::processEvents();
    TMovIntegracoes* i = f->Integracoes;
    if (QLatin1String(c.Inicial) != QLatin1String("CE")) {
      EXPECT_FALSE(i->cIDCLASSECONSUMO->isVisible());
      f->CriaCabecalho();
      TypeIntoSearch(f->cCODTDO, QStringLiteral("CE"));
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(i->cIDCLASSECONSUMO->isVisible());
    EXPECT_TRUE(
        i->cIDCLASSECONSUMO->ListDataSet()->Locate(QStringLiteral("CODIGO"), QString::fromLatin1(c.Codigo), {}));
    f->Rollback();
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The connection types' list read at one opening serves the next ones without being read again,
// until a write through the system may have changed its table (one naming it, a transaction's
// end): a change made outside the system meanwhile is seen only then, and writes of other tables
// keep it.
TEST_P(Integracoes, FieldValueListKeptUntilItsTableIsWritten)
{
  TQXSQuery* ligacao = nullptr;
  const auto abre = [&] {
    TfdMDMovimento* f = Edita();
    EXPECT_TRUE(f);
    ligacao = dmLookMov() ? dmLookMov()->QueryPrincipal(QStringLiteral("qLookTipoLigacao")) : nullptr;
    QStringList linhas;
    if (ligacao && ligacao->Active())
      for (ligacao->First(); !ligacao->Eof(); ligacao->Next())
        linhas << ligacao->FieldByName(QStringLiteral("CODIGO"))->AsString() + u'=' +
                      ligacao->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
    if (f)
      Fecha(f);
    return linhas.join(u'|');
  };
  // a change the system does not see, on the list's own database
  const auto fora = [&](const char* Sql) {
    TSqlBackend* b = ligacao->Database()->Backend();
    const QString sql = QString::fromUtf8(Sql);
    b->Execute(b->AdaptStatement(sql), {}, sql);
  };
  EXPECT_EQ(abre(), QStringLiteral("03=Trifásico"));
  ASSERT_TRUE(ligacao);
  const struct {
    const char* Passo;
    std::function<void()> Faz;
    const char* Linhas;
  } passos[] = {
      {"a change outside the system",
       [&] { fora("UPDATE DVALORCAMPOS SET DESCRICAO = 'Trifásico B' WHERE IDVALORCAMPOS = 2"); }, "03=Trifásico"},
      {"a write of other tables", [&] { Exec(QStringLiteral("UPDATE GUSRPAR SET PREFERENCIAS = NULL")); },
       "03=Trifásico"},
      {"a write of the table",
       [&] {
         Exec(
             QStringLiteral("INSERT INTO DVALORCAMPOS (IDVALORCAMPOS, IDCAMPOS, CODIGO, DESCRICAO, ATIVO) VALUES (5, "
                            "2, '02', 'Bifásico', '1')"));
       },
       "02=Bifásico|03=Trifásico B"},
      {"another change outside",
       [&] { fora("UPDATE DVALORCAMPOS SET DESCRICAO = 'Trifásico C' WHERE IDVALORCAMPOS = 2"); },
       "02=Bifásico|03=Trifásico B"},
      {"a transaction undone",
       [&] {
         Db->StartTransaction();
         Db->Rollback();
       },
       "02=Bifásico|03=Trifásico C"},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.Passo);
    p.Faz();
    EXPECT_EQ(abre(), QString::fromUtf8(p.Linhas));
  }
}

TEST_P(Integracoes, AccreditedTaxpayerByTheTypesTaxesAndFiscalGroupOutsidePortugal)
{
  for (const char* sql : {
           "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, TIPOTRIBFISC) VALUES (1, 'ICMSST', 'ICMS ST', '4'), "
           "(1, 'ISS', 'ISS', '3')",
       })
    Exec(QString::fromUtf8(sql));
  // a movement-level tax, an item-level one, a tax of another kind
  const struct {
    const char* Nivel;
    const char* Tributo;
    bool Credenciado;
  } casos[] = {{"M", "ICMSST", true}, {"I", "ICMSST", true}, {"I", "ISS", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Nivel) + c.Tributo);
    Exec(QStringLiteral("DELETE FROM TTRBTMV"));
    ExecV(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB) VALUES "
                         "(1, '2.2.01', :1, 1, :2)"),
          {QString::fromLatin1(c.Nivel), QString::fromLatin1(c.Tributo)});
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Integracoes->cCONTRIBUINTECREDENCIADO->isVisible(), c.Credenciado);
    if (c.Credenciado) {
      QTest::mouseClick(f->Integracoes->cCONTRIBUINTECREDENCIADO, Qt::LeftButton);
      QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_EQ(Linhas("SELECT CONTRIBUINTECREDENCIADO FROM TMOVFISCAL WHERE IDMOV = 10"), QStringLiteral("1"));
      Exec(QStringLiteral("DELETE FROM TMOVFISCAL"));
    }
    Fecha(f);
  }
  // in Portugal the group is hidden; the final consumer stays
  struct Pais {
    Pais() { PlenorbQX()->SetPais(QStringLiteral("PTG")); }
    ~Pais() { PlenorbQX()->SetPais(QString()); }
  } portugal;
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  EXPECT_TRUE(PaginaVisivel(f));
  EXPECT_FALSE(f->Integracoes->gbIntegracaoFiscal->isVisible());
  EXPECT_TRUE(f->Integracoes->cOPERACAOCONSUMIDORFINAL->isVisible());
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

TEST_P(Integracoes, ExtemporaneousMarkFollowsThePostingDate)
{
  Exec(QStringLiteral("UPDATE TTMVEXT SET EDICAODATALANCAMENTO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Exec(QStringLiteral("UPDATE TMOV SET DATALANCAMENTO = DATAEMISSAO WHERE IDMOV = 10"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovIntegracoes* i = f->Integracoes;
  EXPECT_FALSE(i->cEXTENPORANEO->isVisible());
  // another posting date typed on "Cabeçalho": the mark shows and is stored
  const struct {
    const char* Data;
    bool Extemporaneo;
  } casos[] = {{"12/06/2024", true}, {"10/06/2024", false}, {"14/06/2024", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Data);
    ASSERT_TRUE(AbreCabecalho(f));
    CadastrosMenu::Digita(f->cDATALANCAMENTO, QString::fromLatin1(c.Data));
    QCoreApplication::processEvents();
    f->PageCtrl->setCurrentWidget(Pagina(f));
    QCoreApplication::processEvents();
    EXPECT_EQ(i->cEXTENPORANEO->isVisible(), c.Extemporaneo);
  }
  QTest::mouseClick(i->cEXTENPORANEO, Qt::LeftButton);
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas("SELECT EXTENPORANEO FROM TMOV WHERE IDMOV = 10"), QStringLiteral("1"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// The page's fields, made when it is first shown, are offered by the search bar from the
// opening; once made, the fiscal coupon's fields are typed and stored.
TEST_P(Integracoes, FieldsOfThePageMadeWhenShownAreSearchableFromTheOpening)
{
  Exec(QStringLiteral("UPDATE TITMTMV SET EMITECUPOMFISCAL = 1 WHERE CODTMV = '2.2.01'"));
  LimpaCachesDoModulo();
  FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(FVisao && FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}));
  auto* f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
  ASSERT_TRUE(f);
  QCoreApplication::processEvents();
  ASSERT_FALSE(f->Integracoes->Criada());
  const auto busca = [f] {
    QStringList itens;
    for (int i = 0; i < f->eProcurarPor->count(); ++i)
      itens << f->eProcurarPor->itemText(i);
    return itens;
  };
  const QStringList antes = busca();
  for (const char* c :
       {"Valor Recebido", "Número do Caixa", "Número do Cupom", "CRO", "Ponto de Venda", "Extemporâneo"})
    EXPECT_TRUE(antes.contains(QString::fromUtf8(c))) << c;
  f->PageCtrl->setCurrentWidget(Pagina(f));
  QCoreApplication::processEvents();
  TMovIntegracoes* i = f->Integracoes;
  ASSERT_TRUE(i->Criada());
  EXPECT_EQ(busca(), antes);
  ASSERT_TRUE(i->gbCupomFiscal->isVisible());
  EXPECT_TRUE(i->cVALORRECEBIDO->isVisible());
  CadastrosMenu::Digita(i->cNUMEROCAIXA, QStringLiteral("7"));
  CadastrosMenu::Digita(i->cPONTOVENDA, QStringLiteral("PDV2"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Linhas("SELECT NUMEROCAIXA, PONTOVENDA FROM TMOV WHERE IDMOV = 10"), QStringLiteral("7,PDV2"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(Integracoes);
