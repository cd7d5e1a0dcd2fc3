// The product windows under test: a logged-in main window with the product registrations,
// the filter dialog answered as a user does, and products of company 1.
#pragma once
#include "CondLocaisFixture.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "MDdProduto.h"
#include "MDdmProduto.h"
#include "MDvProduto.h"
#include "PPProdutos.h"

namespace {

class ProdutoJanelas : public CondLocais {
protected:
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    RegistraJanelasProduto();
    CondLocais::SetUp();
    Exec(QStringLiteral("DELETE FROM GAUTZMENU WHERE TAGMENU = 809002000"));
    Exec(
        QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE) VALUES ('T', "
                       "'Geral', 809002000, '****', 0)"));
  }
  void TearDown() override
  {
    CondLocais::TearDown();
    delete dmProduto;
    UnregisterMenuTarget(QStringLiteral("TfvProduto"));
    UnregisterFormPair(QStringLiteral("TfvProduto"));
    UnregisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("EstPrdAction"));
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }
  void Produto(int Id, const char* Codigo, const char* Nome, int Coligada = 1)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO, ULTIMONIVEL) "
                         "VALUES (:1, :2, :3, :4, 'P', 0, 0)"),
                     {Coligada, Id, QString::fromUtf8(Codigo), QString::fromUtf8(Nome)});
  }
  // The filter dialog of the next opening answered with "Todos".
  void FiltroTodos()
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  }
  // Opens Cadastros > Produtos/Serviços, the filter answered with "Todos".
  TfvProduto* AbreLista()
  {
    FiltroTodos();
    Menu("mnuPrd");
    // the main window active again after the modal filter, as on a desktop
    QApplication::setActiveWindow(Frame);
    Frame->activateWindow();
    QCoreApplication::processEvents();
    return Janela<TfvProduto>();
  }
  // The codes the list shows, in its order.
  static QString CodigosDaLista(TfvProduto* L)
  {
    QStringList c;
    QAbstractItemModel* m = L->Grid->model();
    int coluna = -1;
    for (int i = 0; i < L->Grid->ColumnCount(); ++i)
      if (L->Grid->Columns(i)->FieldName == QLatin1String("CODIGOPRD"))
        coluna = i;
    for (int r = 0; r < m->rowCount(); ++r)
      c << m->index(r, coluna).data().toString();
    return c.join(u',');
  }

private:
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

}  // namespace
