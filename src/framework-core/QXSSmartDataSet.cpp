/*
 * Copies a source data set into an in-memory one and keeps a list of the changes made to the copy.
 * Setup stores table, keys and mode, then Load fills the copy, by record or, in vertical mode, by
 * field. The handlers set in the constructor then follow each edit: FState takes the kind of
 * change, FKeyValues the key, and RecordChange files both under the joined key text. Load does
 * nothing while changes are pending, so ClearCommands has to come first.
 */
#include "QXSSmartDataSet.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// The structure and the record copy share this test, which keeps field positions in the copy in
// step with the fields taken from the source.
bool SmartCampoDeDados(const TField* F) { return F->FieldKind != fkCalculated && F->FieldKind != fkLookup; }

bool SmartTipoTexto(int Tipo) { return Tipo == ftString || Tipo == ftFixedChar || Tipo == ftWideString; }

// The logged-in user may see the column (asked of the permission service).
bool SmartPodeConsultar(const QString& Tabela, const QString& Coluna)
{
  IPermission* service = QXSApplication()->Permission.get();
  if (!service)
    throw Exception(QStringLiteral("O serviço de permissões não está disponível"));
  // Only the right to view decides; the right to change is received because the call reports both.
  bool ver = false, alterar = false;
  service->PermissaoCampo(Tabela, Coluna, ver, alterar);
  return ver;
}

// Fields are matched by position, not by name: with source fields A, B (calculated) and C, the
// copy has A at 0 and C at 1. Destino must therefore have been built from the same Origem.
void SmartCopiaRegistro(TClientDataSet* Destino, TDataSet* Origem)
{
  Destino->Append();
  int pos = 0;
  for (TField* f : *Origem->Fields())
    if (SmartCampoDeDados(f))
      Destino->Fields(pos++)->SetValue(f->Value());
  Destino->Post();
}

// Keeps compound keys apart: "1" and "23" would otherwise join to the same text as "12" and "3".
const QChar kSeparadorChave(1);

}  // namespace

void CopiaParaClientDataSet(TClientDataSet* Destino, TDataSet* Origem, int Modo)
{
  Destino->Close();
  Destino->FieldDefs()->Clear();
  for (TField* f : *Origem->Fields()) {
    if (!SmartCampoDeDados(f))
      continue;
    // The source's own definition is preferred because it can hold more than name, type and size;
    // a field without one is defined from the field object.
    if (const TFieldDef* def = Origem->FieldDefs()->Find(f->FieldName)) {
      TFieldDef copia = *def;
      Destino->FieldDefs()->Add(copia);
    } else {
      Destino->FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
    }
  }
  Destino->CreateDataSet();
  if (Modo == 0)
    return;
  if (Modo == 1) {
    SmartCopiaRegistro(Destino, Origem);
    return;
  }
  // Leaves the source at its end, so a caller that cares about its position must restore it, as
  // Load does with a bookmark.
  for (Origem->First(); !Origem->Eof(); Origem->Next())
    SmartCopiaRegistro(Destino, Origem);
  Destino->First();
}

TDBCommand::TDBCommand(TSmartDataSet* Owner, const QVariantList& KeyValues, quint8 State)
    : Owner(Owner), KeyValues(KeyValues), FirstState(State), CurrentState(State)
{}

TSmartDataSet::TSmartDataSet() : FDataSet(new TClientDataSet)
{
  // One empty slot in each list agrees with the initial FKeyCount of 1 before any key names are
  // set.
  FKeyNames.resize(1);
  FKeyValues.resize(1);
  WireEvents();
}

TSmartDataSet::~TSmartDataSet()
{
  ClearCommands();
  delete FDataSet;
}

QStringList TSmartDataSet::KeyNames() const
{
  QStringList names;
  for (const QVariant& v : FKeyNames)
    names << v.toString();
  return names;
}

TDBCommand* TSmartDataSet::FindCommand(const QString& Key) const
{
  const int i = FCommandKeys.indexOf(Key);
  return i < 0 ? nullptr : FCommands.at(i);
}

void TSmartDataSet::ClearCommands()
{
  // The commands belong to this object, so pointers obtained from Command or FindCommand are dead
  // after this. Both lists are emptied together because an index into one is used for the other.
  qDeleteAll(FCommands);
  FCommands.clear();
  FCommandKeys.clear();
}

void TSmartDataSet::SetKeyNames(const QString& KeyFields)
{
  // Pending changes are filed under values of the present keys, so the names may not change under
  // them. A list ending in ";" is also ignored and the previous names stay. "COLIGADA; CODIGO"
  // gives two names, trimmed.
  if (!FCommands.isEmpty() || KeyFields.endsWith(u';'))
    return;
  const QStringList parts = KeyFields.split(u';');
  FKeyCount = parts.size();
  FKeyNames.resize(FKeyCount);
  FKeyValues.resize(FKeyCount);
  for (int i = 0; i < FKeyCount; ++i)
    FKeyNames[i] = parts.at(i).trimmed();
}

void TSmartDataSet::Setup(const QString& Table, const QString& KeyFields, const QString& Application, bool Vertical,
                          TDataSet* Source)
{
  FVertical = Vertical;
  FApplication = Application;
  FDataSet->Close();
  FDataSet->FieldDefs()->Clear();
  FDataSet->SetIndexFieldNames(QString());
  FTable = Table;
  // Must come before Load, which leaves the key fields out of the vertical rows or locks them in
  // the record copy.
  SetKeyNames(KeyFields);
  Load(Source);
  // Vertical rows do not contain the key fields, so the key is taken once from the source's
  // current record. Every later edit is filed under it: changing three rows yields one command.
  if (FVertical && FSource && FSource->Active())
    for (int i = 0; i < FKeyCount; ++i)
      FKeyValues[i] = FSource->FieldByName(FKeyNames.at(i).toString())->Value();
}

void TSmartDataSet::Load(TDataSet* Source)
{
  if (!FCommands.isEmpty())
    return;
  FSource = Source;
  TBookmark marca = FSource->GetBookmark();
  FSource->DisableControls();
  FDataSet->DisableControls();
  try {
    if (FVertical) {
      FDataSet->Close();
      FDataSet->FieldDefs()->Clear();
      FDataSet->FieldDefs()->Add(QStringLiteral("FIELDNAME"), ftString, 100);
      FDataSet->FieldDefs()->Add(QStringLiteral("VALUE"), ftString, 255);
      FDataSet->FieldDefs()->Add(QStringLiteral("DATATYPE"), ftInteger);
      DefineExtraFields(FDataSet->FieldDefs());
      FDataSet->CreateDataSet();
      const QStringList chaves = KeyNames();
      // Lets the insertions below pass BeforeInsert and keeps AfterPost from recording them as
      // changes of the user.
      FLoading = true;
      try {
        for (TField* f : *FSource->Fields()) {
          // The permission is asked last, so key, calculated and lookup fields cost no call to the
          // service.
          if (!SmartCampoDeDados(f) || chaves.contains(f->FieldName, Qt::CaseInsensitive) ||
              !SmartPodeConsultar(FTable, f->FieldName))
            continue;
          FDataSet->Append();
          FDataSet->FieldByName(QStringLiteral("FIELDNAME"))->SetAsString(f->FieldName);
          FDataSet->FieldByName(QStringLiteral("VALUE"))->SetAsString(f->Text());
          // VALUE is text for every field; the type number kept here lets CheckSize recognise the
          // text fields later.
          FDataSet->FieldByName(QStringLiteral("DATATYPE"))->SetAsInteger(int(f->DataType));
          // A descendant sets this to refuse the row, which is then cancelled instead of posted.
          bool pula = false;
          FillExtraFields(FDataSet->Fields(), pula);
          if (pula)
            FDataSet->Cancel();
          else
            FDataSet->Post();
        }
      } catch (...) {
        // Left on, the flag would make later edits pass unchecked and unrecorded.
        FLoading = false;
        throw;
      }
      FLoading = false;
      TField* nome = FDataSet->FieldByName(QStringLiteral("FIELDNAME"));
      nome->DisplayLabel = QStringLiteral("Identificação");
      nome->DisplayWidth = 25;
      nome->ReadOnly = true;
      TField* valor = FDataSet->FieldByName(QStringLiteral("VALUE"));
      valor->DisplayLabel = QStringLiteral("Valor");
      valor->DisplayWidth = 50;
      FDataSet->FieldByName(QStringLiteral("DATATYPE"))->Visible = false;
      SetupExtraFields(FDataSet->Fields());
      FDataSet->First();
    } else {
      CopiaParaClientDataSet(FDataSet, FSource, 2);
      SetKeysReadOnly(true);
    }
  } catch (...) {
    // On failure the source still gets back its position and both data sets their controls before
    // the exception goes on.
    if (FSource->BookmarkValid(marca))
      FSource->GotoBookmark(marca);
    FSource->EnableControls();
    FDataSet->EnableControls();
    throw;
  }
  if (FSource->BookmarkValid(marca))
    FSource->GotoBookmark(marca);
  FSource->EnableControls();
  FDataSet->EnableControls();
  FSource->FreeBookmark(marca);
  // The record copy is posted with FLoading off, so the handlers have just filed each copied
  // record as an insertion. Clearing here makes the list start empty.
  ClearCommands();
  FState = stNone;
}

// Keys are writable only during an insertion, so the key text of a recorded change keeps naming
// the same record. AfterInsert opens them; AfterPost and AfterCancel lock them again.
void TSmartDataSet::SetKeysReadOnly(bool Value)
{
  for (const QVariant& n : FKeyNames)
    if (TField* f = FDataSet->FindField(n.toString()))
      f->ReadOnly = Value;
}

void TSmartDataSet::ReadKeyValues()
{
  for (int i = 0; i < FKeyCount; ++i)
    FKeyValues[i] = FDataSet->FieldByName(FKeyNames.at(i).toString())->Value();
}

void TSmartDataSet::RecordChange()
{
  if (FKeyCount < 1)
    return;
  QStringList partes;
  for (const QVariant& v : FKeyValues)
    partes << v.toString();
  const QString chave = partes.join(kSeparadorChave);
  // A further change of the same record only updates the latest state. Inserted and then edited
  // gives FirstState 1 and CurrentState 3; deleted after that, 1 and 2, which still shows that the
  // record was new.
  if (TDBCommand* c = FindCommand(chave)) {
    c->CurrentState = FState;
    return;
  }
  FCommandKeys << chave;
  FCommands << new TDBCommand(this, FKeyValues, FState);
}

void TSmartDataSet::CheckSize()
{
  if (!FVertical || !SmartTipoTexto(FDataSet->FieldByName(QStringLiteral("DATATYPE"))->AsInteger()))
    return;
  const QString campo = FDataSet->FieldByName(QStringLiteral("FIELDNAME"))->AsString();
  // The condition matches no row; the query is run only to learn the column's size.
  auto q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM %2 WHERE 0 = 1").arg(campo, FTable), {});
  const int tamanho = q->Fields(0)->Size;
  const int digitados = int(FDataSet->FieldByName(QStringLiteral("VALUE"))->AsString().size());
  // A size of 0 sets no limit. With size 10, ten characters pass and eleven raise, which stops the
  // post because this runs from BeforePost.
  if (tamanho > 0 && digitados > tamanho)
    throw Exception(QStringLiteral("O tamanho deste campo não pode exceder %1 caracteres!\rCaracteres digitados: %2")
                        .arg(tamanho)
                        .arg(digitados));
}

void TSmartDataSet::WireEvents()
{
  // A vertical row stands for a field of the source, so rows may be added only by Load.
  FDataSet->BeforeInsert = [this](TDataSet*) {
    if (FVertical && !FLoading)
      throw EAbort();
  };
  FDataSet->AfterInsert = [this](TDataSet*) {
    if (FVertical)
      return;
    FState = stInserting;
    SetKeysReadOnly(false);
  };
  FDataSet->BeforeEdit = [this](TDataSet* D) {
    if (FVertical && D->FieldByName(QStringLiteral("FIELDNAME"))->AsString().isEmpty())
      throw EAbort();
  };
  FDataSet->AfterEdit = [this](TDataSet*) { FState = stEditing; };
  FDataSet->BeforeDelete = [this](TDataSet*) {
    if (FVertical)
      throw EAbort();
    FState = stDeleting;
    // The key has to be read now: in AfterDelete the record is gone, and that handler only files
    // what was read here.
    ReadKeyValues();
  };
  FDataSet->AfterDelete = [this](TDataSet*) { RecordChange(); };
  FDataSet->BeforePost = [this](TDataSet*) {
    if (!FLoading)
      CheckSize();
  };
  FDataSet->AfterPost = [this](TDataSet*) {
    if (FLoading)
      return;
    if (FState == stInserting)
      SetKeysReadOnly(true);
    // Read after the post, so a new record is filed under the key the user typed. Vertical mode
    // keeps the key taken in Setup.
    if (!FVertical)
      ReadKeyValues();
    RecordChange();
  };
  FDataSet->AfterCancel = [this](TDataSet*) {
    if (FState == stInserting)
      SetKeysReadOnly(true);
    FState = stNone;
  };
}

void TSmartDataSet::DefineExtraFields(TFieldDefs*) {}
void TSmartDataSet::FillExtraFields(TFields*, bool&) {}
void TSmartDataSet::SetupExtraFields(TFields*) {}

void TComplSmartDataSet::DefineExtraFields(TFieldDefs* Defs)
{
  Defs->Add(QStringLiteral("FIELDNAMELONG"), ftString, 255);
}

void TComplSmartDataSet::FillExtraFields(TFields* Fields, bool& Skip)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT DESCRICAO FROM GDEFCOMPL WHERE CODCOLIGADA = :CodColigada AND "
                                       "APLICACAO = :Aplicacao AND TABDADOS = :TabDados AND NOMECOLUNA = :NomeColuna "),
                        {CurrentCodColigada(), Application(), Table(),
                         Fields->FieldByName(QStringLiteral("FIELDNAME"))->AsString()});
  // No description means the field is not a registered complementary one, and Load drops its row.
  if (q->Eof()) {
    Skip = true;
    return;
  }
  Fields->FieldByName(QStringLiteral("FIELDNAMELONG"))
      ->SetAsString(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
}

void TComplSmartDataSet::SetupExtraFields(TFields* Fields)
{
  TField* f = Fields->FieldByName(QStringLiteral("FIELDNAMELONG"));
  f->ReadOnly = true;
  f->DisplayWidth = 30;
  f->DisplayLabel = QStringLiteral("Descrição");
  // Moves the description from the last place to the one between FIELDNAME and VALUE.
  f->SetIndex(1);
}
