/*
 * Provides one list view for five classification tables, told apart by a number from 1 to 5 that
 * selects the dataset, the code field, the rights tag and the title. TfvTabFat does the work; the
 * numbered subclasses only fix the number, the form name and the global pointer. Each view takes a
 * reference on the dmTabFat module in FormCreate and gives it back once, in FormDestroy or else in
 * the destructor.
 */
#include "MDvTabFat.h"
#include "Main.h"
#include "MDParametros.h"
#include "MDdTabFat.h"
#include "MDdmTabFat.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "db/TField.h"
#include <QtWidgets/QToolButton>

// Returns the company's trimmed name for the table, or a generic one when there are no parameters,
// the name is blank or Numero is outside 1 to 5; a blank name for table 3 gives "Tabela de
// Classificação 3".
QString NomeTabelaClassificacao(int Numero)
{
  QString nome;
  if (TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    // Holds addresses rather than copies, so the accessors must keep returning references.
    const QString* nomes[] = {&p->NomeTabEstoque1(), &p->NomeTabEstoque2(), &p->NomeTabEstoque3(),
                              &p->NomeTabEstoque4(), &p->NomeTabEstoque5()};
    if (Numero >= 1 && Numero <= 5)
      nome = nomes[Numero - 1]->trimmed();
  }
  return nome.isEmpty() ? QStringLiteral("Tabela de Classificação %1").arg(Numero) : nome;
}

TfvTabFat::TfvTabFat(int Numero, QWidget* Owner) : TfQXSView(Owner), FNumero(Numero)
{
  // rights 834 to 838
  Tag = 833 + Numero;
  HelpContext = 5300;
  resize(640, 420);
}

TfvTabFat::~TfvTabFat()
{
  // Covers a view destroyed without FormDestroy, which otherwise has already cleared both members.
  if (FAdquirido && Modulo)
    ReleaseDataModuleRef(Modulo);
}

void TfvTabFat::FormCreate()
{
  Modulo = GetDataModuleRef(dmTabFat);
  FAdquirido = true;
  SetCaption(NomeTabelaClassificacao(FNumero));
  Modulo->AbreTabela(FNumero);
  // Table numbers start at 1 and the array at 0, so table 4 is Tabelas[3].
  TQXSQuery* t = Modulo->Tabelas[FNumero - 1];
  const QStringList visiveis = {QStringLiteral("CODTB%1FAT").arg(FNumero), QStringLiteral("DESCRICAO"),
                                QStringLiteral("COMISSAO"), QStringLiteral("CAMPOLIVRE")};
  // Hides every field outside the list before the grid is bound. Table 2 keeps CODTB2FAT,
  // DESCRICAO, COMISSAO and CAMPOLIVRE; upper-casing makes the match independent of the case the
  // database returns.
  for (int i = 0; i < t->FieldCount(); ++i)
    t->Fields(i)->Visible = visiveis.contains(t->Fields(i)->FieldName.toUpper());
  // Table 4 presents COMISSAO as a branch, so only its label changes and the field name stays the
  // same in code.
  if (FNumero == 4)
    t->FieldByName(QStringLiteral("COMISSAO"))->DisplayLabel = QStringLiteral("Filial");
  dsChild->SetDataSet(t);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  // Repeated so that the company's name stands whatever caption the base setup leaves.
  SetCaption(NomeTabelaClassificacao(FNumero));
  btnReport->show();
  if (FNumero == 4)
    SetMultiUpdateFields({QStringLiteral("COMISSAO"), QStringLiteral("CAMPOLIVRE")});
  Modulo->DefineTabela(FNumero);
}

void TfvTabFat::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The base teardown runs first, while the module behind the grid is still held.
  if (FAdquirido && Modulo)
    ReleaseDataModuleRef(Modulo);
  FAdquirido = false;
  Modulo = nullptr;
}

TfvTabFat1* fvTabFat1 = nullptr;
TfvTabFat1::TfvTabFat1(QWidget* Owner) : TfvTabFat(1, Owner) { SetName(QStringLiteral("fvTabFat1")); }
TfvTabFat1::~TfvTabFat1()
{
  if (fvTabFat1 == this)
    fvTabFat1 = nullptr;
}

TfvTabFat2* fvTabFat2 = nullptr;
TfvTabFat2::TfvTabFat2(QWidget* Owner) : TfvTabFat(2, Owner) { SetName(QStringLiteral("fvTabFat2")); }
TfvTabFat2::~TfvTabFat2()
{
  if (fvTabFat2 == this)
    fvTabFat2 = nullptr;
}

TfvTabFat3* fvTabFat3 = nullptr;
TfvTabFat3::TfvTabFat3(QWidget* Owner) : TfvTabFat(3, Owner) { SetName(QStringLiteral("fvTabFat3")); }
TfvTabFat3::~TfvTabFat3()
{
  if (fvTabFat3 == this)
    fvTabFat3 = nullptr;
}

TfvTabFat4* fvTabFat4 = nullptr;
TfvTabFat4::TfvTabFat4(QWidget* Owner) : TfvTabFat(4, Owner) { SetName(QStringLiteral("fvTabFat4")); }
TfvTabFat4::~TfvTabFat4()
{
  if (fvTabFat4 == this)
    fvTabFat4 = nullptr;
}

TfvTabFat5* fvTabFat5 = nullptr;
TfvTabFat5::TfvTabFat5(QWidget* Owner) : TfvTabFat(5, Owner) { SetName(QStringLiteral("fvTabFat5")); }
TfvTabFat5::~TfvTabFat5()
{
  if (fvTabFat5 == this)
    fvTabFat5 = nullptr;
}

void RegistraTabelasClassificacao()
{
  // The lambdas capture nothing and read the global form pointers when they run, not at
  // registration, when the pointers may still be null.
  RegisterFormPair(QStringLiteral("TfvTabFat1"), [] { FormRegistry->RegisterPair(fvTabFat1, fdTabFat1); });
  RegisterMenuTarget(QStringLiteral("TfvTabFat1"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTabFat1), FormClassOf<TfvTabFat1>(), false); });
  RegisterFormPair(QStringLiteral("TfvTabFat2"), [] { FormRegistry->RegisterPair(fvTabFat2, fdTabFat2); });
  RegisterMenuTarget(QStringLiteral("TfvTabFat2"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTabFat2), FormClassOf<TfvTabFat2>(), false); });
  RegisterFormPair(QStringLiteral("TfvTabFat3"), [] { FormRegistry->RegisterPair(fvTabFat3, fdTabFat3); });
  RegisterMenuTarget(QStringLiteral("TfvTabFat3"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTabFat3), FormClassOf<TfvTabFat3>(), false); });
  RegisterFormPair(QStringLiteral("TfvTabFat4"), [] { FormRegistry->RegisterPair(fvTabFat4, fdTabFat4); });
  RegisterMenuTarget(QStringLiteral("TfvTabFat4"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTabFat4), FormClassOf<TfvTabFat4>(), false); });
  RegisterFormPair(QStringLiteral("TfvTabFat5"), [] { FormRegistry->RegisterPair(fvTabFat5, fdTabFat5); });
  RegisterMenuTarget(QStringLiteral("TfvTabFat5"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvTabFat5), FormClassOf<TfvTabFat5>(), false); });
}
