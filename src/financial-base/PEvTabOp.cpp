/*
 * Shows and deletes rows of the five optional tables through one base view, whose accounting type
 * (200 to 204) gives the table number and so the caption, key column and query in fdmPcn. The
 * subclasses add just that type, a form name and a global pointer. The delete button leads to
 * ExcluiTabelaOpcional, which takes the deletion step as a function. RegistraTabelasOpcionais ties
 * each view to its edit form and menu target by class name.
 */
#include "PEvTabOp.h"
#include "Main.h"
#include "PEdTabOp.h"
#include "PEmPcn.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDBChild.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QToolButton>

// The caption of table Numero: its name from the financial parameters.
QString NomeTabelaOpcional(int Numero)
{
  // Numero must be 1 to 5, since it indexes this array unchecked. The array holds pointers, so
  // just the chosen name is copied.
  const QString* nomes[] = {&ParametrosPecuno()->NomeTabOp1, &ParametrosPecuno()->NomeTabOp2,
                            &ParametrosPecuno()->NomeTabOp3, &ParametrosPecuno()->NomeTabOp4,
                            &ParametrosPecuno()->NomeTabOp5};
  const QString nome = nomes[Numero - 1]->trimmed();
  // A name made only of spaces counts as empty after the trim: table 3 then shows as "Tabela
  // Opcional 3".
  return nome.isEmpty() ? QStringLiteral("Tabela Opcional %1").arg(Numero) : nome;
}

void ExcluiTabelaOpcional(TDataSet* DataSet, int Tipo, const std::function<void()>& Exclui)
{
  // With no row to delete it returns before asking, so Exclui never runs on a null, closed or
  // empty dataset.
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
    return;
  if (MessageDlg(SConfirmDelete, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // The cast is unchecked, so DataSet must be a TQXSQuery.
  TDatabase* db = static_cast<TQXSQuery*>(DataSet)->Database();
  db->StartTransaction();
  try {
    // Accounting data goes first, while the row is still current and its key can be read; Exclui
    // then removes the row. Both are committed together or not at all.
    fdmPcn->ExcluiContabilizacao(DataSet, Tipo);
    Exclui();
    db->Commit();
  } catch (const Exception& e) {
    // Rolls back only if the transaction is still open, then raises again with the original
    // message on a second line.
    if (db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Registro não pode ser excluído, porque está sendo referenciado por outra tabela.") +
                    QLatin1Char('\n') + e.Message());
  }
}

TfvTabOp::TfvTabOp(int Tipo, QWidget* Owner) : TfQXSView(Owner), TipoContabil(Tipo)
{
  // TipoContabil is already set by the initializer list, so Numero() works here: type 202 gives
  // 202 - 199 = 3.
  SetCaption(NomeTabelaOpcional(Numero()));
  SetControlOnClick(btnExcluir, [this] { btnExcluirTabOpClick(); });
  resize(640, 420);
}

TfvTabOp::~TfvTabOp() = default;

void TfvTabOp::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não carregado."));
  // The array starts at 0, so table 1 (type 200) uses tTabOp[0]. The query belongs to the data
  // module, not to this view.
  TQXSQuery* t = fdmPcn->tTabOp[Numero() - 1];
  if (!t->Active())
    t->Open();
  const QString chave = QStringLiteral("CODTB%1PCN").arg(Numero());
  // Only the key, description and free field stay visible; for table 2 the key is CODTB2PCN. The
  // flags are set on the query's own fields, before the view is attached to it.
  for (int i = 0; i < t->FieldCount(); ++i) {
    TField* f = t->Fields(i);
    f->Visible = f->FieldName == chave || f->FieldName == QLatin1String("DESCRICAO") ||
                 f->FieldName == QLatin1String("CAMPOLIVRE");
  }
  dsChild->SetDataSet(t);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  SetCaption(NomeTabelaOpcional(Numero()));
}

void TfvTabOp::btnExcluirTabOpClick()
{
  TDataSet* ds = dsChild->DataSet();
  // ds may be null here: ExcluiTabelaOpcional checks it before calling the lambda.
  ExcluiTabelaOpcional(ds, TipoContabil, [ds] { ds->Delete(); });
}

TfvTabOp1Ext* fvTabOp1Ext = nullptr;
TfvTabOp1Ext::TfvTabOp1Ext(QWidget* Owner) : TfvTabOp(200, Owner) { SetName(QStringLiteral("fvTabOp1Ext")); }
TfvTabOp1Ext::~TfvTabOp1Ext()
{
  // Cleared only when it points to this object, so destroying another instance leaves the
  // registered view's pointer intact.
  if (fvTabOp1Ext == this)
    fvTabOp1Ext = nullptr;
}

TfvTabOp2Ext* fvTabOp2Ext = nullptr;
TfvTabOp2Ext::TfvTabOp2Ext(QWidget* Owner) : TfvTabOp(201, Owner) { SetName(QStringLiteral("fvTabOp2Ext")); }
TfvTabOp2Ext::~TfvTabOp2Ext()
{
  if (fvTabOp2Ext == this)
    fvTabOp2Ext = nullptr;
}

TfvTabOp3Ext* fvTabOp3Ext = nullptr;
TfvTabOp3Ext::TfvTabOp3Ext(QWidget* Owner) : TfvTabOp(202, Owner) { SetName(QStringLiteral("fvTabOp3Ext")); }
TfvTabOp3Ext::~TfvTabOp3Ext()
{
  if (fvTabOp3Ext == this)
    fvTabOp3Ext = nullptr;
}

TfvTabOp4Ext* fvTabOp4Ext = nullptr;
TfvTabOp4Ext::TfvTabOp4Ext(QWidget* Owner) : TfvTabOp(203, Owner) { SetName(QStringLiteral("fvTabOp4Ext")); }
TfvTabOp4Ext::~TfvTabOp4Ext()
{
  if (fvTabOp4Ext == this)
    fvTabOp4Ext = nullptr;
}

TfvTabOp5Ext* fvTabOp5Ext = nullptr;
TfvTabOp5Ext::TfvTabOp5Ext(QWidget* Owner) : TfvTabOp(204, Owner) { SetName(QStringLiteral("fvTabOp5Ext")); }
TfvTabOp5Ext::~TfvTabOp5Ext()
{
  if (fvTabOp5Ext == this)
    fvTabOp5Ext = nullptr;
}

void RegistraTabelasOpcionais()
{
  // The lambda reads the two global pointers when it runs, not at registration, when the forms may
  // not exist yet.
  RegisterFormPair(QStringLiteral("TfvTabOp1Ext"), [] { FormRegistry->RegisterPair(fvTabOp1Ext, fdTabOp1Ext); });
  RegisterMenuTarget(QStringLiteral("TfvTabOp1Ext"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTabOp1Ext), FormClassOf<TfvTabOp1Ext>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvTabOp2Ext"), [] { FormRegistry->RegisterPair(fvTabOp2Ext, fdTabOp2Ext); });
  RegisterMenuTarget(QStringLiteral("TfvTabOp2Ext"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTabOp2Ext), FormClassOf<TfvTabOp2Ext>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvTabOp3Ext"), [] { FormRegistry->RegisterPair(fvTabOp3Ext, fdTabOp3Ext); });
  RegisterMenuTarget(QStringLiteral("TfvTabOp3Ext"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTabOp3Ext), FormClassOf<TfvTabOp3Ext>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvTabOp4Ext"), [] { FormRegistry->RegisterPair(fvTabOp4Ext, fdTabOp4Ext); });
  RegisterMenuTarget(QStringLiteral("TfvTabOp4Ext"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTabOp4Ext), FormClassOf<TfvTabOp4Ext>(), false);
  });
  RegisterFormPair(QStringLiteral("TfvTabOp5Ext"), [] { FormRegistry->RegisterPair(fvTabOp5Ext, fdTabOp5Ext); });
  RegisterMenuTarget(QStringLiteral("TfvTabOp5Ext"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvTabOp5Ext), FormClassOf<TfvTabOp5Ext>(), false);
  });
}
