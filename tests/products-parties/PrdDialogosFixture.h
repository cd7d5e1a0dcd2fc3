// The product detail dialogs under test: a product of company 1 opened for edit from the
// product list, and a grid panel of one of its details whose New and Edit open a dialog
// as the product form's panels do.
#pragma once
#include "ProdutoJanelasFixture.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSViewTools.h"

namespace {

class PrdDialogos : public ProdutoJanelas {
protected:
  void TearDown() override
  {
    delete FPainel;
    ProdutoJanelas::TearDown();
  }
  // Product 101 "01.001" (control unit M2), edited from the list.
  TfdProduto* EditaProduto()
  {
    Exec(
        QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE) VALUES ('M2', 'Metro quadrado', 'M2'), "
                       "('CX', 'Caixa', 'M2'), ('KG', 'Quilo', 'KG'), ('UN', 'Unidade', NULL)"));
    Produto(101, "01.001", "Chapa Branco Siena");
    Exec(QStringLiteral("UPDATE TPRD SET CODUNDCONTROLE = 'M2' WHERE IDPRD = 101"));
    QPointer<TfvProduto> lista = AbreLista();
    if (!lista)
      return nullptr;
    Clica(lista->btnEditar);
    return fdProduto;
  }
  // A grid panel over Detalhe whose linked form comes from Liga.
  TQXSViewPanel* Painel(TDataSet* Detalhe, std::function<void(TFormReference&, TFormClass&)> Liga)
  {
    delete FPainel;
    FPainel = new TQXSViewPanel(Frame);
    auto* grade = new TQXSDBGrid(FPainel);
    auto* fonte = new TDataSource(FPainel);
    fonte->SetDataSet(Detalhe);
    grade->SetDataSource(fonte);
    FPainel->SetDBGrid(grade);
    FPainel->ModalLinkForm = true;
    FPainel->OnLinkForm = [Liga](QObject*, TFormReference& R, TFormClass& C) { Liga(R, C); };
    return FPainel;
  }
  // The modal dialog becomes the active window, as when it opens on a desktop.
  static void Ativa(QWidget* Dialogo)
  {
    QApplication::setActiveWindow(Dialogo);
    QCoreApplication::processEvents();
  }
  // Saves the product from its form.
  void SalvaProduto(TfdProduto* F)
  {
    Base->Answer(mrOk, QStringLiteral("Confirma salvar o registro ?"));
    Clica(F->btnSalvar);
  }

private:
  TQXSViewPanel* FPainel = nullptr;
};

}  // namespace
