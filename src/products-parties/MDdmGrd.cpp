#include "MDdmGrd.h"
#include "MDdmTabFat.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSError.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"

TfdmGrd* fdmGrd = nullptr;

namespace {

TQXSQuery* ConsultaGrdm(QObject* Owner, const QString& Nome, const QString& SQL, TUpdateSQL* Atualiza)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  q->SetCachedUpdates(true);
  q->SetUpdateObject(Atualiza);
  return q;
}

void ObrigatorioGrdm(TDataSet* D, const char* Campo)
{
  TField* f = D->FieldByName(QString::fromLatin1(Campo));
  if (f->AsString().trimmed().isEmpty())
    throw Exception(f->DisplayName() + QStringLiteral(" não foi preenchido!"));
}

bool EditandoGrdm(TDataSet* D) { return D->Active() && (D->State() == dsEdit || D->State() == dsInsert); }

void AvisoGrdm(const QString& Texto) { MessageDlg(Texto, mtWarning, mbOK); }

}  // namespace

TfdmGrd::TfdmGrd(QObject* Owner) : TDataModule(Owner)
{
  setObjectName(QStringLiteral("fdmGrd"));
  fdmGrd = this;
  const QString c = QStringLiteral("CODCOLIGADA"), g = QStringLiteral("CODGRD"), n = QStringLiteral("NSEQITMGRD");
  usGrd = new TUpdateSQL(this);
  usGrd->setObjectName(QStringLiteral("usGrd"));
  ComandosAtualizacao(usGrd, QStringLiteral("TGRD"), {c, g, QStringLiteral("DESCRICAO")}, {c, g});
  // the code of a saved grid never changes
  usGrd->ModifySQL = {QStringLiteral(
      "UPDATE TGRD SET DESCRICAO = :DESCRICAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODGRD = :OLD_CODGRD")};
  usItmGrd = new TUpdateSQL(this);
  usItmGrd->setObjectName(QStringLiteral("usItmGrd"));
  ComandosAtualizacao(usItmGrd, QStringLiteral("TITMGRD"),
                      {c, g, n, QStringLiteral("CODITMGRD1"), QStringLiteral("CODITMGRD2"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("CODITMGRD")},
                      {c, g, n});
  usItmGrd->ModifySQL = {QStringLiteral(
      "UPDATE TITMGRD SET CODITMGRD1 = :CODITMGRD1, CODITMGRD2 = :CODITMGRD2, DESCRICAO = :DESCRICAO, CODITMGRD = "
      ":CODITMGRD, INATIVO = :INATIVO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODGRD = :OLD_CODGRD AND NSEQITMGRD "
      "= :OLD_NSEQITMGRD")};

  qGrd = ConsultaGrdm(this, QStringLiteral("qGrd"),
                      QStringLiteral(
                          "SELECT CODCOLIGADA, CODGRD,  DESCRICAO\nFROM    TGRD\nWHERE CODCOLIGADA = :CodColigada"),
                      usGrd);
  qGrd->BeforeOpen = [this](TDataSet*) {
    qGrd->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
  };
  qGrd->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->Visible = false;
    D->FieldByName(QStringLiteral("CODGRD"))->DisplayLabel = QStringLiteral("Código");
    D->FieldByName(QStringLiteral("DESCRICAO"))->DisplayLabel = QStringLiteral("Descrição");
  };
  qGrd->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    ReabreItens();
  };
  qGrd->BeforePost = [this](TDataSet* D) { GradeAntesDeGravar(D); };
  qGrd->BeforeDelete = [this](TDataSet* D) { GradeAntesDeExcluir(D); };
  qGrd->AfterDelete = [this](TDataSet*) { GradeExcluida(); };
  qGrd->AfterScroll = [this](TDataSet*) {
    if (qItmGrd->Active() && !FItensSoParaExcluir && qGrd->State() == dsBrowse)
      ReabreItens();
  };
  qGrd->OnUpdateError = [](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction&) {
    QString msg;
    switch (BDEErrorCode(E, msg)) {
    case 9729: AvisoGrdm(QStringLiteral("Grade já foi cadastrada. ")); break;
    case 9733:
      AvisoGrdm(QStringLiteral("Esta grade tem referências em outras tabelas do sistema. \rNão pode ser excluída."));
      break;
    case 9734: AvisoGrdm(QStringLiteral("Esta grade está sendo utilizada. \rNão pode ser excluída.")); break;
    case 10255:
    case 10259: AvisoGrdm(QStringLiteral("Este registro foi alterado por outro usuário.")); break;
    default: break;
    }
  };

  qItmGrd =
      ConsultaGrdm(this, QStringLiteral("qItmGrd"),
                   QStringLiteral("SELECT * \nFROM    TITMGRD\nWHERE CODCOLIGADA = :CodColigada\n      AND CODGRD  "
                                  "         = :CodGrd"),
                   usItmGrd);
  cdsAtivo = new TClientDataSet(this);
  cdsAtivo->setObjectName(QStringLiteral("cdsAtivo"));
  cdsAtivo->FieldDefs()->Add(QStringLiteral("CODIGO"), ftSmallint);
  cdsAtivo->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 10);
  cdsAtivo->CreateDataSet();
  cdsAtivo->InsertRecord({0, QStringLiteral("Ativo")});
  cdsAtivo->InsertRecord({1, QStringLiteral("Inativo")});
  {
    auto* f = new TStringField(qItmGrd);
    f->FieldName = QStringLiteral("ATIVOINATIVO");
    f->setObjectName(f->FieldName);
    f->FieldKind = fkLookup;
    f->Size = 10;
    f->DisplayLabel = QStringLiteral("Ativo/Inativo");
    f->LookupDataSet = cdsAtivo;
    f->KeyFields = QStringLiteral("INATIVO");
    f->LookupKeyFields = QStringLiteral("CODIGO");
    f->LookupResultField = QStringLiteral("DESCRICAO");
    f->SetDataSet(qItmGrd);
  }
  qItmGrd->AfterOpen = [](TDataSet* D) {
    for (const char* h : {"CODCOLIGADA", "CODGRD", "NSEQITMGRD"})
      D->FieldByName(QString::fromLatin1(h))->Visible = false;
    D->FieldByName(QStringLiteral("CODITMGRD"))->DisplayLabel = QStringLiteral("Código");
    D->FieldByName(QStringLiteral("CODITMGRD1"))->DisplayLabel = QStringLiteral("1ª Grade");
    D->FieldByName(QStringLiteral("CODITMGRD2"))->DisplayLabel = QStringLiteral("2ª Grade");
    D->FieldByName(QStringLiteral("DESCRICAO"))->DisplayLabel = QStringLiteral("Descrição  do Item");
  };
  qItmGrd->BeforeInsert = [this](TDataSet*) { ItemAntesDeIncluir(); };
  qItmGrd->OnNewRecord = [this](TDataSet* D) { ItemNovo(D); };
  qItmGrd->BeforePost = [](TDataSet* D) { ObrigatorioGrdm(D, "CODITMGRD"); };
  qItmGrd->OnUpdateError = [](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction&) {
    QString msg;
    switch (BDEErrorCode(E, msg)) {
    case 9729: AvisoGrdm(QStringLiteral("Existem itens de grade com código repetido!")); break;
    case 9733:
      AvisoGrdm(
          QStringLiteral("Este item da grade tem referências em outras tabelas do sistema. \rNão pode ser "
                         "excluído."));
      break;
    default: break;
    }
  };
}

TfdmGrd::~TfdmGrd()
{
  if (fdmGrd == this)
    fdmGrd = nullptr;
}

void TfdmGrd::AbreGrades()
{
  if (!qGrd->Active())
    qGrd->Open();
}

void TfdmGrd::ReabreItens()
{
  qItmGrd->Close();
  qItmGrd->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
  qItmGrd->ParamByName(QStringLiteral("CodGrd"))->SetAsString(qGrd->FieldByName(QStringLiteral("CODGRD"))->AsString());
  qItmGrd->Open();
}

void TfdmGrd::GradeAntesDeGravar(TDataSet* D)
{
  ObrigatorioGrdm(D, "CODGRD");
  if (!qItmGrd->Active())
    return;
  // a code typed or changed in the form reaches the grid's items
  const QString codigo = D->FieldByName(QStringLiteral("CODGRD"))->AsString();
  if (EditandoGrdm(qItmGrd))
    qItmGrd->Post();
  qItmGrd->DisableControls();
  try {
    for (qItmGrd->First(); !qItmGrd->Eof(); qItmGrd->Next())
      if (qItmGrd->FieldByName(QStringLiteral("CODGRD"))->AsString() != codigo) {
        qItmGrd->Edit();
        qItmGrd->FieldByName(QStringLiteral("CODGRD"))->SetAsString(codigo);
        qItmGrd->Post();
      }
  } catch (...) {
    qItmGrd->EnableControls();
    throw;
  }
  qItmGrd->EnableControls();
}

void TfdmGrd::GradeAntesDeExcluir(TDataSet* D)
{
  const QString codigo = D->FieldByName(QStringLiteral("CODGRD"))->AsString();
  if (ExistsSQLDB(qGrd->Database(),
                  QStringLiteral("SELECT CODCOLIGADA,CODGRD FROM TPRD WHERE CODCOLIGADA = :1 AND CODGRD = :2"),
                  {CurrentCodColigada(), codigo})) {
    MessageDlg(QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."), mtError, mbOK);
    throw EAbort();
  }
  FItensSoParaExcluir = !qItmGrd->Active();
  if (FItensSoParaExcluir)
    ReabreItens();
  while (!qItmGrd->IsEmpty())
    qItmGrd->Delete();
}

// Items first, then the grid, in one transaction; a failure brings both back.
void TfdmGrd::GradeExcluida()
{
  TDatabase* db = qGrd->Database();
  try {
    db->StartTransaction();
    try {
      qItmGrd->ApplyUpdates();
      qGrd->ApplyUpdates();
      db->Commit();
    } catch (...) {
      db->Rollback();
      throw;
    }
    qItmGrd->CommitUpdates();
    qGrd->CommitUpdates();
  } catch (const Exception&) {
    qItmGrd->CancelUpdates();
    qGrd->CancelUpdates();
  }
  const bool fechar = FItensSoParaExcluir;
  FItensSoParaExcluir = false;
  ReopenDataSet(qGrd);
  if (fechar)
    qItmGrd->Close();
  else
    ReabreItens();
}

void TfdmGrd::ItemAntesDeIncluir()
{
  int maior = 0;
  qItmGrd->DisableControls();
  const TBookmark marca = qItmGrd->GetBookmark();
  for (qItmGrd->First(); !qItmGrd->Eof(); qItmGrd->Next())
    maior = qMax(maior, qItmGrd->FieldByName(QStringLiteral("NSEQITMGRD"))->AsInteger());
  if (qItmGrd->BookmarkValid(marca))
    qItmGrd->GotoBookmark(marca);
  qItmGrd->EnableControls();
  FProximoItem = maior + 1;
}

void TfdmGrd::ItemNovo(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("CODGRD"))->SetAsString(qGrd->FieldByName(QStringLiteral("CODGRD"))->AsString());
  D->FieldByName(QStringLiteral("NSEQITMGRD"))->SetAsInteger(FProximoItem);
}

bool TfdmGrd::TemAlteracoes()
{
  for (TDataSet* d : {static_cast<TDataSet*>(qItmGrd), static_cast<TDataSet*>(qGrd)})
    if (EditandoGrdm(d))
      d->Post();
  return (qGrd->Active() && qGrd->UpdatesPending()) || (qItmGrd->Active() && qItmGrd->UpdatesPending());
}

bool TfdmGrd::GravaAlteracoes()
{
  if (!TemAlteracoes())
    return true;
  TDatabase* db = qGrd->Database();
  try {
    db->StartTransaction();
    try {
      if (qGrd->UpdatesPending())
        qGrd->ApplyUpdates();
      if (qItmGrd->Active() && qItmGrd->UpdatesPending())
        qItmGrd->ApplyUpdates();
      db->Commit();
    } catch (...) {
      db->Rollback();
      throw;
    }
    qGrd->CommitUpdates();
    if (qItmGrd->Active()) {
      qItmGrd->CommitUpdates();
      // the saved items are read again, so that their keys are the stored ones
      ReabreItens();
    }
  } catch (const Exception&) {
    return false;
  }
  return true;
}

bool TfdmGrd::DesfazAlteracoes()
{
  for (TDataSet* d : {static_cast<TDataSet*>(qItmGrd), static_cast<TDataSet*>(qGrd)})
    if (EditandoGrdm(d))
      d->Cancel();
  if (qItmGrd->Active())
    qItmGrd->CancelUpdates();
  if (qGrd->Active())
    qGrd->CancelUpdates();
  return true;
}

void TfdmGrd::CopiaGrade(int ToColigada, bool Overwrite)
{
  TDatabase* db = qGrd->Database();
  const QString codigo = qGrd->FieldByName(QStringLiteral("CODGRD"))->AsString();
  const auto copia = [&](TDataSet* Origem, const char* Chave, const char* Tabela) {
    db->StartTransaction();
    try {
      TQXSCopyRecord c(Origem, QString::fromLatin1(Chave), QString::fromLatin1(Tabela), db);
      c.CopyInto(QStringLiteral("CODCOLIGADA"), {ToColigada}, Overwrite);
      db->Commit();
    } catch (const Exception& e) {
      db->Rollback();
      throw Exception(QStringLiteral("Erro ao copiar grade cujo código = [%1] para a coligada = %2 . #13 Mensagem "
                                     "original: %3")
                          .arg(codigo)
                          .arg(ToColigada)
                          .arg(e.Message()));
    }
  };
  copia(qGrd, "CODCOLIGADA;CODGRD", "TGRD");
  ReabreItens();
  for (qItmGrd->First(); !qItmGrd->Eof(); qItmGrd->Next())
    copia(qItmGrd, "CODCOLIGADA;CODGRD;NSEQITMGRD", "TITMGRD");
}

void TfdmGrd::CopiaParaColigada(int ToColigada, bool CopyAll, bool Overwrite)
{
  if (!CopyAll) {
    CopiaGrade(ToColigada, Overwrite);
    return;
  }
  qGrd->DisableControls();
  qItmGrd->DisableControls();
  try {
    for (qGrd->First(); !qGrd->Eof(); qGrd->Next())
      CopiaGrade(ToColigada, Overwrite);
  } catch (...) {
    qGrd->First();
    qItmGrd->EnableControls();
    qGrd->EnableControls();
    throw;
  }
  qGrd->First();
  qItmGrd->EnableControls();
  qGrd->EnableControls();
}
