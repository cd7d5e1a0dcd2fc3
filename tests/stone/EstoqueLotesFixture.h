#pragma once
// The stone stock view opened from Estoque over three lots of company 1: block 101 (3 x 2 x 1,
// 6 m³) and slabs 102 (2 x 1,5) and 103 (2 x 2), all on rack CV1; rows marked with the
// keyboard and the lot tools started from the view's buttons.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "QXSControls.h"
#include "QXSProgress.h"
#include "QXSTextEditor.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "vEstoqueCustom.h"
#include <QtWidgets/QPushButton>
#include <optional>

namespace {

class EstoqueLotes : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    CadastrosMenu::SetUp();
    for (const char* s : {
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, DIGITOSLOTE, PERMITEMEDIDAMAIOR) VALUES (1, "
             "'TTB1', 3, 1)",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos')",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 2, '02', 'Chapas')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0), (2, "
             "'Reservado', 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT) VALUES (1, 10, '01.001', "
             "'BLOCO AZUL', '01'), (1, 11, '01.002', 'CHAPA AZUL', '02')",
             "INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, ATIVO) VALUES (1, 'P1', 'Pátio 1', "
             "1), (1, 'P2', 'Pátio 2', 1)",
             "INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO) VALUES (1, 'CV1', 'Norte'), (1, 'CV2', "
             "'Sul')",
         })
      Exec(QString::fromUtf8(s));
    const struct {
      int Id, Prd;
      const char* Rg;
      double C, A, E, Q;
    } lotes[] = {{101, 10, "B-101", 3, 2, 1, 6},
                 {102, 11, "C-102", 2, 1.5, 0.02, 3},
                 {103, 11, "C-103", 2, 2, 0.02, 4}};
    for (const auto& l : lotes) {
      Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, :2, "
                          "1, :3)"),
           {l.Id, QString::fromLatin1(l.Rg), l.Prd});
      Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, "
                          "COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA, QUANTIDADELIQUIDA, COMPRIMENTOBRUTO, "
                          "ALTURABRUTA, ESPESSURABRUTA, QUANTIDADEBRUTA, CODCAVALETE) VALUES (1, :1, :2, :3, :4, :5, "
                          ":6, :7, :8, :9, :10, :11, :12, 'CV1')"),
           {l.Id, QString::fromLatin1(l.Rg), l.Prd == 10 ? QStringLiteral("BLOCO AZUL") : QStringLiteral("CHAPA AZUL"),
            l.Prd, l.C, l.A, l.E, l.Q, l.C, l.A, l.E, l.Q});
      Exec(QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) "
                          "VALUES (1, :1, 1, '01', :2, :3)"),
           {l.Prd, l.Id, l.Q});
    }
    // progress windows run their work in their own loop; CancelaProgresso presses their
    // cancel button as they open
    FAntesProgresso = SetModalFormHook([this](TForm* F) {
      if (auto* p = qobject_cast<TfQXSProgress*>(F)) {
        if (CancelaProgresso)
          p->RequestCancel();
        return;
      }
      if (FAntesProgresso)
        FAntesProgresso(F);
    });
  }
  void TearDown() override
  {
    SetModalFormHook(FAntesProgresso);
    CadastrosMenu::TearDown();
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }
  void Exec(const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(Db, Sql, Valores); }
  QVariant Valor(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, QVariant());
  }
  double Z(const char* Coluna, int IdLote)
  {
    return Valor(QStringLiteral("SELECT %1 FROM ZLOTEPRDCOMPL WHERE CODCOLIGADA = 1 AND IDLOTE = :1")
                     .arg(QLatin1String(Coluna)),
                 {IdLote})
        .toDouble();
  }

  // The view from Estoque with every lot ("Todos" in the filter dialog).
  TfvEstoqueCustom* AbreEstoque()
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->findChild<QPushButton*>(QStringLiteral("btnTodos"))->click(); });
    auto* v = Abre<TfvEstoqueCustom>("Geral1");
    EXPECT_TRUE(Steps.empty());
    return v;
  }
  static void Tecla(TfvEstoqueCustom* V, Qt::Key Key)
  {
    QApplication::setActiveWindow(V->window());
    V->Grid->setFocus();
    QTest::keyClick(V->Grid, Key);
  }
  // Marks the rows of the lots (by IDLOTE) with Space, moving with the arrow keys.
  static void Marca(TfvEstoqueCustom* V, const QList<int>& Lotes)
  {
    Tecla(V, Qt::Key_Escape);
    QList<int> linhas;
    int n = 0;
    for (V->q->First(); !V->q->Eof(); V->q->Next(), ++n)
      if (Lotes.contains(V->q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger()))
        linhas << n;
    ASSERT_EQ(linhas.size(), Lotes.size());
    V->q->First();
    int atual = 0;
    for (int l : linhas) {
      for (; atual < l; ++atual)
        Tecla(V, Qt::Key_Down);
      Tecla(V, Qt::Key_Space);
    }
  }

  // The lines of the log file the program shows in its text viewer; none while no viewer
  // shows it.
  static std::optional<QStringList> LogMostrado(const QString& Arquivo)
  {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* e = qobject_cast<TfQXSTextEditor*>(w); e && e->isVisible() && e->Caption() == Arquivo)
        return e->Lines();
    return std::nullopt;
  }

  bool CancelaProgresso = false;

private:
  TModalFormHook FAntesProgresso;
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

}  // namespace
