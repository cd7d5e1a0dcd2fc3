// The stone registries as a user drives them from Cadastros and its "Rochas Ornamentais":
// yard locations, material classifications, quarry faces, finish types, piece types and
// the lot statuses.
#include "CadastrosMenuFixture.h"
#include "CadastrosRochas.h"
#include "MDdStatusLote.h"
#include "MDvStatusLote.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "RochaConsulta.h"
#include "UiScript.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

namespace {

class CadastrosRochas : public CadastrosMenu {
protected:
  void Salva(TfQXSEdit* F)
  {
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  void Exclui(TfQXSView* Lista)
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    Lista->btnExcluir->click();
    QCoreApplication::processEvents();
  }
  // The caption the form shows beside a control.
  static QString Rotulo(QWidget* Controle)
  {
    auto* f = qobject_cast<QFormLayout*>(Controle->parentWidget()->layout());
    auto* l = f ? qobject_cast<QLabel*>(f->labelForField(Controle)) : nullptr;
    return l ? l->text() : QString();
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
};

// Localizações Diversas: a new location is active, of the company, stamped with the user and
// the moment; unticking "Ativo" stores 0; deleted from the list.
TEST_P(CadastrosRochas, YardLocations)
{
  auto* lista = Abre<TfvCavFixo>("CavaletesFixosLocalizaesDiversas1");
  ASSERT_NE(lista, nullptr);
  const QDateTime antes = GetServerNow().addSecs(-1);
  auto* f = Clica<TfdLocalizacao>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->cATIVO->isChecked());
  Digita(f->cCODLOCALIZACAO, QStringLiteral("P01"));
  Digita(f->cDESCRICAO, QStringLiteral("Patio norte"));
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, USUARIOCRIACAO, ATIVO FROM "
                                  "ZLOCALIZACAO")),
            QStringLiteral("1,P01,Patio norte,mestre,1"));
  const QDateTime criado = Valor(QStringLiteral("SELECT DATACRIACAO FROM ZLOCALIZACAO")).toDateTime();
  EXPECT_GE(criado, antes);
  EXPECT_LE(criado, GetServerNow().addSecs(1));

  f->GetDataSet()->Edit();
  EXPECT_TRUE(f->cCODLOCALIZACAO->isReadOnly());
  f->cATIVO->click();
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT ATIVO FROM ZLOCALIZACAO")), QStringLiteral("0"));
  f->Close();
  QCoreApplication::processEvents();
  Exclui(lista);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM ZLOCALIZACAO")), QStringLiteral("0"));
}

// Rochas Ornamentais > Classificação de Material and Frentes de Extração: rows of no company,
// kept with their fields.
TEST_P(CadastrosRochas, ClassificationsAndQuarryFaces)
{
  EXPECT_TRUE(dmClass && dmFrente);  // made at start
  auto* classes = Abre<TfvClassificacao>("ClassificaodeMaterial1");
  ASSERT_NE(classes, nullptr);
  EXPECT_TRUE(classes->Caption().startsWith(QStringLiteral("Classificações de Material")));
  auto* c = Clica<TfdClassificacao>(classes, "btnNovo");
  ASSERT_NE(c, nullptr);
  Digita(c->cCODCLASSIFICACAO, QStringLiteral("EXP"));
  Digita(c->cDESCRICAO, QStringLiteral("Exportacao"));
  Salva(c);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCLASSIFICACAO, DESCRICAO FROM ZCLASSIFICACAO")),
            QStringLiteral("EXP,Exportacao"));

  auto* frentes = Abre<TfvFrente>("FrentesdeExtrao1");
  ASSERT_NE(frentes, nullptr);
  auto* f = Clica<TfdFrente>(frentes, "btnNovo");
  ASSERT_NE(f, nullptr);
  Digita(f->cCODFRENTE, QStringLiteral("F-NORTE"));
  Digita(f->cDESCRICAO, QStringLiteral("Frente norte"));
  Digita(f->cPROCESSODNPM, QStringLiteral("890.123/2010"));
  Digita(f->cREGISTRODNPM, QStringLiteral("R-77"));
  Digita(f->cDATAREGISTRO, QStringLiteral("15/03/2024"));
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFRENTE, DESCRICAO, PROCESSODNPM, REGISTRODNPM FROM ZFRENTEMATERIAL")),
            QStringLiteral("F-NORTE,Frente norte,890.123/2010,R-77"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAREGISTRO FROM ZFRENTEMATERIAL")).toDate(), QDate(2024, 3, 15));
}

// The material of quarry faces: changed for the faces picked in the list at once; the edit
// form keeps its choice of the company's materials hidden.
TEST_P(CadastrosRochas, QuarryFacesMaterial)
{
  Exec(
      QStringLiteral("INSERT INTO TTB4 (CODCOLIGADA, CODTB4FAT, DESCRICAO) VALUES (1, 'GRN', 'Granito'), "
                     "(1, 'QTZ', 'Quartzito'), (2, 'OUT', 'De outra coligada')"));
  Exec(
      QStringLiteral("INSERT INTO ZFRENTEMATERIAL (CODFRENTE, DESCRICAO, CODTBFAT) VALUES ('F1', 'Norte', 'QTZ'), "
                     "('F2', 'Sul', NULL), ('F3', 'Leste', NULL)"));
  auto* frentes = Abre<TfvFrente>("FrentesdeExtrao1");
  ASSERT_NE(frentes, nullptr);
  QAbstractItemModel* m = frentes->Grid->model();
  for (int linha : {0, 1})
    QTest::mouseClick(frentes->Grid->viewport(), Qt::LeftButton, linha ? Qt::ControlModifier : Qt::NoModifier,
                      frentes->Grid->visualRect(m->index(linha, 0)).center());
  ASSERT_EQ(frentes->Grid->SelectedRows().size(), 2);
  {
    qxui::Script s;
    s.Answer(mrYes);
    // the dialog answered as a user does; the progress window runs the update in its own loop
    TModalFormHook antigo = SetModalFormHook([](TForm* F) {
      auto* D = qobject_cast<TfQXSMultiUpdate*>(F);
      if (!D)
        return;
      for (int i = 0; i < D->eCampo->count() && D->ChosenFieldName() != u"CODTBFAT"; ++i)
        D->eCampo->setCurrentIndex(i);
      EXPECT_EQ(D->ChosenFieldName(), QStringLiteral("CODTBFAT"));
      D->eValor->setText(QStringLiteral("GRN"));
      D->btnOK->click();
    });
    const auto volta = qScopeGuard([&] { SetModalFormHook(std::move(antigo)); });
    QTest::mouseClick(frentes->btnMultiUpdate, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODFRENTE, CODTBFAT FROM ZFRENTEMATERIAL ORDER BY CODFRENTE")),
            QStringLiteral("F1,GRN;F2,GRN;F3,"));

  frentes->btnRefresh->click();
  frentes->GetDataSet()->First();
  auto* f = Clica<TfdFrente>(frentes, "btnEditar");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Rotulo(f->cCODTBFAT), QStringLiteral("Material:"));
  EXPECT_FALSE(f->cCODTBFAT->isVisibleTo(f));
  QStringList materiais;
  for (int i = 0; i < f->cCODTBFAT->count(); ++i)
    materiais << f->cCODTBFAT->itemData(i).toString();
  EXPECT_EQ(materiais, (QStringList{"GRN", "QTZ"}));
  EXPECT_EQ(f->cCODTBFAT->currentText(), QStringLiteral("Granito"));
}

// Tipos de Acabamento and Tipo de Peça: numbered by the database and shown so once saved; a
// piece type reaches the database with its post; the list orders pieces by description.
TEST_P(CadastrosRochas, FinishAndPieceTypes)
{
  auto* acabamentos = Abre<TfvTipoAcabamento>("iposdeAcabamento1");
  ASSERT_NE(acabamentos, nullptr);
  auto* a = Clica<TfdTipoAcabamento>(acabamentos, "btnNovo");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->cID->isReadOnly());
  Digita(a->cDESCRICAO, QStringLiteral("Polido"));
  Salva(a);
  const QString id = Valor(QStringLiteral("SELECT ID FROM ZTIPOACABAMENTO")).toString();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT ID, DESCRICAO, CODCOLIGADA FROM ZTIPOACABAMENTO")),
            id + QStringLiteral(",Polido,"));
  EXPECT_EQ(a->cID->text(), id);

  auto* pecas = Abre<TfvTipoPeca>("ipodePea1");
  ASSERT_NE(pecas, nullptr);
  for (const char* nome : {"Soleira", "Bancada"}) {
    auto* p = Clica<TfdTipoPeca>(pecas, "btnNovo");
    ASSERT_NE(p, nullptr);
    Digita(p->cDESCRICAO, QString::fromLatin1(nome));
    p->GetDataSet()->Post();
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COUNT(*) FROM ZTIPOPECA WHERE DESCRICAO = '%1'").arg(QLatin1String(nome))).toInt(),
        1);
    p->Close();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT DESCRICAO, CODCOLIGADA FROM ZTIPOPECA ORDER BY ID")),
            QStringLiteral("Soleira,1;Bancada,1"));
  pecas->btnRefresh->click();
  pecas->GetDataSet()->First();
  EXPECT_EQ(pecas->GetDataSet()->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Bancada"));
}

// Status do Lote do Produto: the form "Status de Lote"; the statuses belong to no company, so
// their numbers come from one counter for every company.
TEST_P(CadastrosRochas, LotStatusNumberedForEveryCompany)
{
  Exec(QStringLiteral("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)"));
  Exec(
      QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (0, 'T', "
                     "'IDSTATUSLOTEPRD', 1)"));
  auto* lista = Abre<TfvStatusloteprd>("mnuStatusLotePrd");
  ASSERT_NE(lista, nullptr);
  auto* f = Clica<TfdStatusloteprd>(lista, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Caption().startsWith(QStringLiteral("Status de Lote"))) << f->Caption().toStdString();
  const struct {
    QWidget* Controle;
    const char* Rotulo;
  } rotulos[] = {{f->cIDSTATUS, "Identificação"}, {f->cDESCRICAO, "Descrição"}};
  for (const auto& r : rotulos)
    EXPECT_EQ(Rotulo(r.Controle), QString::fromUtf8(r.Rotulo));
  EXPECT_EQ(f->cBLOQUEADO->text(), QStringLiteral("Bloqueado"));
  EXPECT_TRUE(f->cIDSTATUS->isReadOnly());
  Digita(f->cDESCRICAO, QStringLiteral("Em polimento"));
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD ORDER BY IDSTATUS")),
            QStringLiteral("1,Disponível;2,Em polimento"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM GAUTOINC WHERE CODAUTOINC = 'IDSTATUSLOTEPRD' AND "
                                  "CODCOLIGADA <> 0")),
            QStringLiteral("0"));
}

QX_INSTANTIATE_DB_TEST(CadastrosRochas);

}  // namespace
