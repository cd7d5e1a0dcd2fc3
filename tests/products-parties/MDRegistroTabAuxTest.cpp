// The module's auxiliary tables as a user drives them from Cadastros: delivery types with
// their ranges, movement classifications, lot statuses, billing groups, motives, segments,
// reference motives and municipalities.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "MDdClassMov.h"
#include "MDdGrupoFaturamento.h"
#include "MDdMotivo.h"
#include "MDdMotivoRef.h"
#include "MDdMunicipio.h"
#include "MDdSegm.h"
#include "MDdStatusLote.h"
#include "MDdTipoEntrega.h"
#include "MDmMotivoRef.h"
#include "MDdmTipoEntrega.h"
#include "MDvClassMov.h"
#include "MDvGrupoFaturamento.h"
#include "MDvMotivo.h"
#include "MDvMotivoRef.h"
#include "MDvMunicipio.h"
#include "MDvSegm.h"
#include "MDvStatusLote.h"
#include "MDvTipoEntrega.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class TabelasAux : public CadastrosMenu {
protected:
  // Saves the edit form, which stays open; Mensagens are the errors it must show.
  void Salva(TfQXSEdit* F, const QStringList& Mensagens = {})
  {
    qxui::Script s;
    for (const QString& m : Mensagens)
      s.Answer(mrOk, m);
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  void Exclui(TfQXSView* Lista, const QStringList& Respostas = {})
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    for (const QString& r : Respostas)
      s.Answer(r.startsWith(u'!') ? mrNo : mrYes, r.startsWith(u'!') ? r.mid(1) : r);
    Lista->btnExcluir->click();
    QCoreApplication::processEvents();
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
};

// Tabelas Auxiliares > Tipo de Entrega: a new type starts at value 0, not personalised;
// a range still in its grid is saved with the type. Deleting a type with ranges asks and
// takes them along; one without ranges asks nothing.
TEST_P(TabelasAux, DeliveryTypesWithTheirRanges)
{
  EXPECT_TRUE(Frame->Item(QStringLiteral("mnuTabAux"))->isVisible());
  auto* lista = Abre<TfvTipoEntrega>("mnuTipoEntrega");
  ASSERT_NE(lista, nullptr);
  auto* f = Clica<TfdTipoEntrega>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cVALOR->text(), QStringLiteral("0"));
  EXPECT_FALSE(f->cPERSONALIZADO->isChecked());
  Digita(f->cCODENTREGA, QStringLiteral("EXP"));
  Digita(f->cDSCENTREGA, QStringLiteral("Expressa"));
  Digita(f->cVALOR, QStringLiteral("35,5"));
  f->cPERSONALIZADO->click();
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODENTREGA, DSCENTREGA, CAST(VALOR * 10 AS INTEGER), "
                                  "PERSONALIZADO FROM TTIPOENTREGA")),
            QStringLiteral("1,EXP,Expressa,355,1"));
  EXPECT_EQ(f->Caption(), QStringLiteral("Expressa"));

  // a range typed in the grid and left there is posted by the save
  f->PageCtrl->setCurrentWidget(f->tsFaixaEntrega);
  TDataSet* faixas = f->Modulo->TFaixaEntrega;
  faixas->Append();
  faixas->FieldByName(QStringLiteral("CODFAIXAENTREGA"))->SetAsString(QStringLiteral("F1"));
  faixas->FieldByName(QStringLiteral("DSCFAIXAENTREGA"))->SetAsString(QStringLiteral("Até 50 km"));
  f->GetDataSet()->Edit();
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODENTREGA, CODFAIXAENTREGA, DSCFAIXAENTREGA FROM "
                                  "TFAIXAENTREGA")),
            QStringLiteral("1,EXP,F1,Até 50 km"));

  // a type without ranges goes with the usual question only
  Exec(
      QStringLiteral("INSERT INTO TTIPOENTREGA (CODCOLIGADA, CODENTREGA, DSCENTREGA, VALOR, PERSONALIZADO) VALUES "
                     "(1, 'BAL', 'Balcão', 0, 0)"));
  lista->btnRefresh->click();
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("CODENTREGA"), QStringLiteral("BAL")));
  Exclui(lista);
  ASSERT_TRUE(lista->GetDataSet()->Locate(QStringLiteral("CODENTREGA"), QStringLiteral("EXP")));
  Exclui(lista, {QStringLiteral("Existe Faixa(s) de Entrega associada a esse Tipo de Entrega. Deseja excluí-la?")});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TTIPOENTREGA")) + u'|' +
                Linhas(QStringLiteral("SELECT COUNT(*) FROM TFAIXAENTREGA")),
            QStringLiteral("0|0"));
}

// Tabelas Auxiliares > Classificações de Movimento: numbered by the company's counter; a
// code another classification of the company has is refused with the code, while the
// classification saved again with its own code and another company's same code pass.
TEST_P(TabelasAux, ClassificationCodesAreUniquePerCompany)
{
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES (2, 'Sul', '1', "
                     "'Sul', 'T')"));
  Exec(
      QStringLiteral("INSERT INTO TCLASSMOV (CODCOLIGADA, IDCLASSMOV, CODCLASSMOV, DSCCLASSMOV) VALUES (2, 1, "
                     "'VEN', 'Vendas do Sul')"));
  auto* lista = Abre<TfvClassMov>("mnuClassMov");
  ASSERT_NE(lista, nullptr);
  auto* f = Clica<TfdClassMov>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cCODCLASSMOV, QStringLiteral("VEN"));
  Digita(f->cDSCCLASSMOV, QStringLiteral("Vendas"));
  Salva(f);
  const int id = Valor(QStringLiteral("SELECT IDCLASSMOV FROM TCLASSMOV WHERE CODCOLIGADA = 1")).toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODAUTOINC = "
                                 "'IDCLASSMOV'"))
                .toInt(),
            id);
  // saved again with its own code
  f->GetDataSet()->Edit();
  Digita(f->cDSCCLASSMOV, QStringLiteral("Vendas a varejo"));
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCLASSMOV, DSCCLASSMOV FROM TCLASSMOV ORDER BY "
                                  "CODCOLIGADA")),
            QStringLiteral("1,VEN,Vendas a varejo;2,VEN,Vendas do Sul"));

  struct Caso {
    const char* Codigo;
    const char* Mensagem;
  } casos[] = {{"VEN", "Código [VEN] já cadastrado para outra Classe de Movimento!"},
               {"", "Campo Código de Classificação precisa ter um valor."}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    f->btnNovo->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
    if (*c.Codigo)
      Digita(f->cCODCLASSMOV, QString::fromLatin1(c.Codigo));
    Digita(f->cDSCCLASSMOV, QStringLiteral("Outra"));
    Salva(f, {QString::fromUtf8(c.Mensagem)});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TCLASSMOV WHERE CODCOLIGADA = 1")).toInt(), 1);
    f->GetDataSet()->Cancel();
  }
}

// Status do Lote do Produto: the list is named after the product table; a status has no
// company and is numbered by the counter IDSTATUSLOTEPRD shared by all companies; edited and
// deleted.
TEST_P(TabelasAux, LotStatusesBelongToNoCompany)
{
  auto* lista = Abre<TfvStatusloteprd>("mnuStatusLotePrd");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Status do Lote do Produtos/Serviços")))
      << lista->Caption().toStdString();
  auto* f = Clica<TfdStatusloteprd>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cDESCRICAO, QStringLiteral("Bloqueado p/ inspecao"));
  f->cBLOQUEADO->click();
  Salva(f);
  const QString id = Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 0 AND CODSISTEMA = "
                                          "'T' AND CODAUTOINC = 'IDSTATUSLOTEPRD'"))
                         .toString();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDSTATUS, DESCRICAO, BLOQUEADO FROM TSTATUSLOTEPRD")),
            id + QStringLiteral(",Bloqueado p/ inspecao,1"));
  f->GetDataSet()->Edit();
  f->cBLOQUEADO->click();
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT BLOQUEADO FROM TSTATUSLOTEPRD")), QStringLiteral("0"));
  f->Close();
  QCoreApplication::processEvents();
  Exclui(lista);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TSTATUSLOTEPRD")), QStringLiteral("0"));
}

// Grupo de Faturamento, Motivos and Segmento: new, saved, changed and deleted; a motive's
// code is typed only while it is new.
TEST_P(TabelasAux, BillingGroupsMotivesAndSegments)
{
  {
    auto* lista = Abre<TfvGrupoFaturamento>("mnuGrupoFaturamento");
    ASSERT_NE(lista, nullptr);
    auto* f = Clica<TfdGrupoFaturamento>(lista, "btnNovo");
    ASSERT_NE(f, nullptr);
    Digita(f->cGRPFATURAMENTO, QStringLiteral("MENSAL"));
    Digita(f->cDESCRICAO, QStringLiteral("Faturamento mensal"));
    Salva(f);
    f->GetDataSet()->Edit();
    Digita(f->cDESCRICAO, QStringLiteral("Mensal"));
    Salva(f);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, GRPFATURAMENTO, DESCRICAO FROM TGRPFATURAMENTO")),
              QStringLiteral("1,MENSAL,Mensal"));
    f->Close();
    QCoreApplication::processEvents();
    Exclui(lista);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TGRPFATURAMENTO")), QStringLiteral("0"));
  }
  {
    auto* lista = Abre<TfvMotivo>("mnuMotivos");
    ASSERT_NE(lista, nullptr);
    auto* f = Clica<TfdMotivo>(lista, "btnNovo");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->cCODMOTIVO->isReadOnly());
    Digita(f->cCODMOTIVO, QStringLiteral("01"));
    Digita(f->cDSCMOTIVO, QStringLiteral("Desistencia"));
    Salva(f);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODMOTIVO, DSCMOTIVO FROM TMOTIVO")),
              QStringLiteral("1,01,Desistencia"));
    f->GetDataSet()->Edit();
    EXPECT_TRUE(f->cCODMOTIVO->isReadOnly());
    f->GetDataSet()->Cancel();
    f->Close();
    QCoreApplication::processEvents();
    Exclui(lista);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TMOTIVO")), QStringLiteral("0"));
  }
  {
    auto* lista = Abre<TfvSegm>("mnuSegmento");
    ASSERT_NE(lista, nullptr);
    auto* f = Clica<TfdSegm>(lista, "btnNovo");
    ASSERT_NE(f, nullptr);
    Digita(f->cCODSEGM, QStringLiteral("MAR"));
    Digita(f->cDESCRICAO, QStringLiteral("Marmorarias"));
    Salva(f);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODSEGM, DESCRICAO FROM TSEGMENTO")), QStringLiteral("MAR,Marmorarias"));
    f->Close();
    QCoreApplication::processEvents();
    Exclui(lista);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TSEGMENTO")), QStringLiteral("0"));
  }
}

// Motivos de Referência: only the default movement type is edited, chosen among the
// entry or exit types the motive's origin offers; motives are never deleted.
TEST_P(TabelasAux, ReferenceMotivesOfferTheTypesOfTheirOrigin)
{
  Exec(
      QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME) VALUES (1, '1.1.01', 'Compra'), (1, '1.2.01', "
                     "'Devolução de venda'), (1, '2.1.01', 'Venda'), (1, '2.2.01', 'Devolução de compra')"));
  Exec(
      QStringLiteral("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, DESCRICAO, ORIGEMREF) VALUES (1, 1, "
                     "'Devolução de compra', 0), (1, 2, 'Devolução de venda', 1)"));
  auto* lista = Abre<TfvMotivoRef>("mnuMotivodeReferencia");
  ASSERT_NE(lista, nullptr);
  EXPECT_TRUE(lista->btnNovo->isEnabled());
  EXPECT_FALSE(lista->btnExcluir->isEnabled());
  auto* f = Clica<TfdMotivoRef>(lista, "btnEditar");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->cDESCRICAO->isReadOnly());
  EXPECT_FALSE(f->rgORIGEMREF->isEnabled());
  EXPECT_FALSE(f->cPERMITENMOV->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isVisible());
  auto tipos = [&] {
    QStringList l;
    TDataSet* t = f->Modulo->qTipoMov;
    for (t->First(); !t->Eof(); t->Next())
      l << t->FieldByName(QStringLiteral("CODTMV"))->AsString();
    return l.join(u' ');
  };
  EXPECT_EQ(tipos(), QStringLiteral("1.1.01 1.2.01"));
  Digita(f->cCODTMOVDEFAULT, QStringLiteral("1.1.01"));
  // the rest stays read only while the motive is edited
  EXPECT_TRUE(f->cDESCRICAO->isReadOnly());
  Salva(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODTMOVDEFAULT FROM TMOTIVOREFMOV WHERE IDMOTIVOREF = 1")).toString(),
            QStringLiteral("1.1.01"));
  f->GetDataSet()->Next();
  QCoreApplication::processEvents();
  EXPECT_EQ(tipos(), QStringLiteral("2.1.01 2.2.01"));
  // nor deleted from the data
  f->GetDataSet()->Cancel();
  try {
    f->GetDataSet()->Delete();
    ADD_FAILURE() << "excluído";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Não é permitido excluir Motivos de Referência !"));
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOTIVOREFMOV")).toInt(), 2);
}

// Município: the module's list shows the municipalities with its help and report button;
// outside Portugal they are only read.
TEST_P(TabelasAux, MunicipalitiesOfTheModule)
{
  if (Valor(QStringLiteral("SELECT COUNT(*) FROM GETD WHERE CODETD = 'ES'")).toInt() == 0)
    Exec(QStringLiteral("INSERT INTO GETD (CODETD, NOME) VALUES ('ES', 'Espírito Santo')"));
  Exec(
      QStringLiteral("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('3201209', "
                     "'ES', 'Cachoeiro de Itapemirim')"));
  EXPECT_TRUE(Frame->Item(QStringLiteral("mnuMunicipio"))->isVisible());
  auto* lista = Abre<TfvMDMunicipio>("mnuMunicipio");
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->HelpContext, 5269);
  EXPECT_FALSE(lista->btnReport->isHidden());
  TDataSet* d = lista->GetDataSet();
  ASSERT_TRUE(d->Locate(QStringLiteral("CODMUNICIPIO"), QStringLiteral("3201209")));
  EXPECT_EQ(d->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString(), QStringLiteral("Cachoeiro de Itapemirim"));
  EXPECT_FALSE(lista->btnNovo->isEnabled());
}

QX_INSTANTIATE_DB_TEST(TabelasAux);

}  // namespace
