/*
 * Gives registry lists a shared life cycle: derived classes supply the data set and display name,
 * and the base acquires, captions and releases.
 */
#include "MDVisaoCadastro.h"
#include "MDParametros.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"

TfvCadastro::TfvCadastro(QWidget* Owner) : TfQXSView(Owner) {}

void TfvCadastro::AdicionaColunas(std::initializer_list<TColuna> Colunas)
{
  for (const TColuna& c : Colunas)
    Grid->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
}

void TfvCadastro::FormCreate()
{
  dsChild->SetDataSet(AbreCadastro());
  SetMainDataSource(dsChild);
  // the base creation takes the caption the title's row count follows
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without parameters, or with a blank name, the caption from the constructor stays.
  const QString nome = p ? NomeCadastro(p).trimmed() : QString();
  if (!nome.isEmpty())
    SetCaption(nome);
  TfQXSView::FormCreate();
}

void TfvCadastro::FormDestroy()
{
  TfQXSView::FormDestroy();
  if (FCadastro) {
    ReleaseDataModule(FCadastro);
    FCadastro = nullptr;
  }
}
