#pragma once
#include "Main.h"
#include "QXSChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "QXSView.h"
#include <initializer_list>

class TCacheParItemGerais;
class TDataModule;

// A registry's list over the main data set of its shared data module: the grid's columns in
// order, the module acquired at creation and released at destruction, and the caption of
// the registry's display name in the module parameters, which the row count follows.
class TfvCadastro : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCadastro(QWidget* Owner = nullptr);

protected:
  struct TColuna {
    const char* Campo;
    const char* Titulo;
  };
  void AdicionaColunas(std::initializer_list<TColuna> Colunas);
  // Acquires the module (through AdquireCadastro), opens it and answers the list's data set.
  virtual TDataSet* AbreCadastro() = 0;
  // The registry's display name in the parameters; empty keeps the caption given at
  // construction.
  virtual QString NomeCadastro(TCacheParItemGerais* Parametros) const = 0;
  template <class M> M* AdquireCadastro(M*& Referencia)
  {
    M* m = AcquireDataModule(Referencia);
    FCadastro = m;
    return m;
  }
  TDataModule* Cadastro() const { return FCadastro; }
  void FormCreate() override;
  void FormDestroy() override;

private:
  TDataModule* FCadastro = nullptr;
};

// The list View and its edit form Edit, paired in the form registry and opened by the menu
// target Alvo.
template <class V, class E> void RegistraCadastro(const QString& Alvo, V*& View, E*& Edit)
{
  RegisterFormPair(Alvo, [&View, &Edit] { FormRegistry->RegisterPair(View, Edit); });
  RegisterMenuTarget(Alvo, [&View] { TfQXSChild::ShowChildForm(TFormReference(View), FormClassOf<V>(), false); });
}
