/*
 * Keeps an editable query on GMUNICIPIO and a lookup of the states. The handlers lock the two key
 * fields while a stored row is edited and free them for insert, cancel and post, so a key is
 * entered with its row and not changed later. ValidaCampo guards the same two fields, when a value
 * is set and again before a new row is posted.
 */
#include "TBmMunicipio.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

TdmMunicipio* dmMunicipio = nullptr;

namespace {

TField* MunicipioCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

void MunicipioChaveSomenteLeitura(TDataSet* D, bool SomenteLeitura)
{
  for (const char* n : {"CODMUNICIPIO", "CODETDMUNICIPIO"})
    MunicipioCampo(D, n)->ReadOnly = SomenteLeitura;
}

}  // namespace

TdmMunicipio::TdmMunicipio(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMunicipio"));
  qMunicipio = new TQXSQuery(this);
  qMunicipio->SetName(QStringLiteral("qMunicipio"));
  qMunicipio->DatabaseName = DefaultDatabaseName;
  qMunicipio->SetSQLText(QStringLiteral("SELECT CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO FROM GMUNICIPIO"));
  LookEstado = new TQXSQuery(this);
  LookEstado->SetName(QStringLiteral("LookEstado"));
  LookEstado->DatabaseName = DefaultDatabaseName;
  LookEstado->SetSQLText(QStringLiteral("SELECT CODETD, NOME FROM GETD"));

  // a new database holds no municipality: they are registered here in every installation
  qMunicipio->RequestLive = true;
  qMunicipio->AfterOpen = [](TDataSet* D) {
    const struct {
      const char* Nome;
      const char* Rotulo;
    } rotulos[] = {{"CODMUNICIPIO", "Código"}, {"CODETDMUNICIPIO", "Estado"}, {"NOMEMUNICIPIO", "Município"}};
    for (const auto& r : rotulos)
      MunicipioCampo(D, r.Nome)->DisplayLabel = QString::fromUtf8(r.Rotulo);
    for (const char* n : {"CODMUNICIPIO", "CODETDMUNICIPIO"}) {
      TField* f = MunicipioCampo(D, n);
      f->OnValidate = [](TField* F) { ValidaCampo(F); };
    }
  };
  // The lock sits on the fields, not on a row, so it has to be lifted before a new key can be
  // typed.
  qMunicipio->BeforeInsert = [](TDataSet* D) { MunicipioChaveSomenteLeitura(D, false); };
  qMunicipio->BeforeEdit = [](TDataSet* D) { MunicipioChaveSomenteLeitura(D, true); };
  qMunicipio->AfterCancel = [](TDataSet* D) { MunicipioChaveSomenteLeitura(D, false); };
  // OnValidate runs just for a field that gets a value; one left untouched in a new row is caught
  // here.
  qMunicipio->BeforePost = [](TDataSet* D) {
    if (D->State() == dsInsert)
      for (const char* n : {"CODMUNICIPIO", "CODETDMUNICIPIO"})
        ValidaCampo(MunicipioCampo(D, n));
  };
  qMunicipio->AfterPost = [](TDataSet* D) { MunicipioChaveSomenteLeitura(D, false); };

  if (!dmMunicipio)
    dmMunicipio = this;
}

TdmMunicipio::~TdmMunicipio()
{
  if (dmMunicipio == this)
    dmMunicipio = nullptr;
}

// A value of blanks counts as missing: for the state the message is "Estado nulo Inválido".
void TdmMunicipio::ValidaCampo(TField* Campo)
{
  if (!Campo->IsNull() && !Campo->AsString().trimmed().isEmpty())
    return;
  Campo->FocusControl();
  throw Exception(Campo->DisplayName() + QStringLiteral(" nulo Inválido"));
}
