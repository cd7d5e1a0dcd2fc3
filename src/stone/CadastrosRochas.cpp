/*
 * Holds the small registers of the stone business: locations, classifications, extraction faces,
 * finishes and piece types. Each has a data module with a cached query and its insert, update and
 * delete statements, plus a list and an editor that reach the module through the virtual Modulo.
 * List and editor share that one module, and so its cursor and pending changes. Modules are made
 * on first use and normally belong to the application, so they outlive the forms, which detach
 * from the data when destroyed. RegistraParametrosRochas ties the forms to the menu.
 */
#include "CadastrosRochas.h"
#include "MDCamposAux.h"
#include "ParamAd.h"
#include "ParamTmv.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

// Each module's constructor stores itself in its dm global. The form constructors do not touch the
// fv and fd globals; these are handed by reference to the registry and to the menu targets. Every
// destructor clears its own.
TdmLocalizacao* dmLocalizacao = nullptr;
TdmClass* dmClass = nullptr;
TdmFrente* dmFrente = nullptr;
TdmAcabamento* dmAcabamento = nullptr;
TdmTipoPeca* dmTipoPeca = nullptr;
TfvCavFixo* fvCavFixo = nullptr;
TfdLocalizacao* fdLocalizacao = nullptr;
TfvClassificacao* fvClassificacao = nullptr;
TfdClassificacao* fdClassificacao = nullptr;
TfvFrente* fvFrente = nullptr;
TfdFrente* fdFrente = nullptr;
TfvTipoAcabamento* fvTipoAcabamento = nullptr;
TfdTipoAcabamento* fdTipoAcabamento = nullptr;
TfvTipoPeca* fvTipoPeca = nullptr;
TfdTipoPeca* fdTipoPeca = nullptr;

namespace {

// Called from the destructors; a global that already points to another instance is left as it is.
template <class T> void LimpaRocha(T*& Global, T* Este)
{
  if (Global == Este)
    Global = nullptr;
}

// Returns the shared module and never null. A creator registered under the name gets the first
// chance; if the global is still null afterwards, the module is built here, owned by the
// application object. TdmClass and TdmFrente have creators in RegistraParametrosRochas, while
// TdmLocalizacao, TdmAcabamento and TdmTipoPeca get none there and can rely on the second path.
template <class M> M* GaranteRocha(M*& Global, const char* Nome)
{
  if (!Global)
    EnsureGlobalObject(QString::fromLatin1(Nome), QCoreApplication::instance());
  if (!Global)
    Global = new M(QCoreApplication::instance());
  return Global;
}

}  // namespace

// Common part of the modules: it builds the query and the object that carries the write
// statements, and the derived constructor then fills in the statements. In the modules below,
// Coligada is true just for the one whose SELECT has the :CODCOLIGADA parameter.
TdmCadastroRocha::TdmCadastroRocha(QObject* Owner, const char* Nome, const QString& SQL, bool Coligada)
    : TDataModule(Owner)
{
  SetName(QString::fromLatin1(Nome));
  Consulta = RochaConsulta(this, "Consulta", SQL, Coligada);
  // Posted changes stay in memory until the updates are applied, and only then do the statements
  // in Atualizacao run.
  Consulta->SetCachedUpdates(true);
  Atualizacao = new TUpdateSQL(this);
  Atualizacao->setObjectName(QStringLiteral("Atualizacao"));
  Consulta->SetUpdateObject(Atualizacao);
}

// List and editor both call this. An open query is left alone, because reopening it would lose the
// cursor position and the changes still cached.
void TdmCadastroRocha::Abre()
{
  if (!Consulta->Active())
    Consulta->Open();
}

TdmLocalizacao::TdmLocalizacao(QObject* Owner)
    : TdmCadastroRocha(Owner, "dmLocalizacao",
                       QStringLiteral("SELECT * FROM ZLOCALIZACAO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY "
                                      "CODLOCALIZACAO"),
                       true)
{
  // Fills the columns that the editor does not offer, apart from ATIVO, which is shown there and
  // starts checked. The creation time is taken from the server, not from the local clock.
  Consulta->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("USUARIOCRIACAO"))->SetAsString(QXSApplication()->GetCodUsuario());
    D->FieldByName(QStringLiteral("DATACRIACAO"))->SetAsDateTime(GetServerNow());
    D->FieldByName(QStringLiteral("ATIVO"))->SetAsInteger(1);
  };
  Atualizacao->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, DATACRIACAO, USUARIOCRIACAO, ATIVO) VALUES "
      "(:CODCOLIGADA, :CODLOCALIZACAO, :DESCRICAO, :DATACRIACAO, :USUARIOCRIACAO, :ATIVO)")};
  // The OLD_ parameters carry the values from before the edit and so find the stored row. The code
  // and the creation data are not in the SET list: a changed code would not be saved, which is why
  // TfdLocalizacao locks that field outside an insert.
  Atualizacao->ModifySQL =
      QStringList{QStringLiteral("UPDATE ZLOCALIZACAO SET DESCRICAO = :DESCRICAO, ATIVO = :ATIVO WHERE CODCOLIGADA = "
                                 ":OLD_CODCOLIGADA AND CODLOCALIZACAO = :OLD_CODLOCALIZACAO")};
  Atualizacao->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZLOCALIZACAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODLOCALIZACAO = :OLD_CODLOCALIZACAO")};
  dmLocalizacao = this;
}
TdmLocalizacao::~TdmLocalizacao() { LimpaRocha(dmLocalizacao, this); }

// The table is read and written without a company, so every company sees the same classifications.
// CODCLASSIFICACAO is the whole key.
TdmClass::TdmClass(QObject* Owner)
    : TdmCadastroRocha(Owner, "dmClass", QStringLiteral("SELECT * FROM ZCLASSIFICACAO ORDER BY CODCLASSIFICACAO"),
                       false)
{
  Atualizacao->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES (:CODCLASSIFICACAO, :DESCRICAO)")};
  Atualizacao->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZCLASSIFICACAO SET DESCRICAO = :DESCRICAO WHERE CODCLASSIFICACAO = :OLD_CODCLASSIFICACAO")};
  Atualizacao->DeleteSQL =
      QStringList{QStringLiteral("DELETE FROM ZCLASSIFICACAO WHERE CODCLASSIFICACAO = :OLD_CODCLASSIFICACAO")};
  dmClass = this;
}
TdmClass::~TdmClass() { LimpaRocha(dmClass, this); }

TdmFrente::TdmFrente(QObject* Owner)
    : TdmCadastroRocha(Owner, "dmFrente", QStringLiteral("SELECT * FROM ZFRENTEMATERIAL ORDER BY CODFRENTE"), false)
{
  Atualizacao->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZFRENTEMATERIAL (CODFRENTE, DESCRICAO, PROCESSODNPM, REGISTRODNPM, DATAREGISTRO, CODTBFAT) VALUES "
      "(:CODFRENTE, :DESCRICAO, :PROCESSODNPM, :REGISTRODNPM, :DATAREGISTRO, :CODTBFAT)")};
  // CODTBFAT has to stay in this list: TfvFrente changes it for several faces at once, and without
  // it the change would not be stored.
  Atualizacao->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZFRENTEMATERIAL SET DESCRICAO = :DESCRICAO, PROCESSODNPM = :PROCESSODNPM, REGISTRODNPM = "
      ":REGISTRODNPM, DATAREGISTRO = :DATAREGISTRO, CODTBFAT = :CODTBFAT WHERE CODFRENTE = :OLD_CODFRENTE")};
  Atualizacao->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZFRENTEMATERIAL WHERE CODFRENTE = :OLD_CODFRENTE")};
  dmFrente = this;
}
TdmFrente::~TdmFrente() { LimpaRocha(dmFrente, this); }

TdmAcabamento::TdmAcabamento(QObject* Owner)
    : TdmCadastroRocha(Owner, "dmAcabamento", QStringLiteral("SELECT * FROM ZTIPOACABAMENTO ORDER BY ID"), false)
{
  // ID is left out because the database assigns it. The new row therefore has no ID in memory
  // until TfdCadastroRocha::Commit reads it back.
  Atualizacao->InsertSQL = QStringList{
      QStringLiteral("INSERT INTO ZTIPOACABAMENTO (DESCRICAO, CORLEGENDA) VALUES (:DESCRICAO, :CORLEGENDA)")};
  Atualizacao->ModifySQL = QStringList{
      QStringLiteral("UPDATE ZTIPOACABAMENTO SET DESCRICAO = :DESCRICAO, CORLEGENDA = :CORLEGENDA WHERE ID = :OLD_ID")};
  Atualizacao->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZTIPOACABAMENTO WHERE ID = :OLD_ID")};
  dmAcabamento = this;
}
TdmAcabamento::~TdmAcabamento() { LimpaRocha(dmAcabamento, this); }

TdmTipoPeca::TdmTipoPeca(QObject* Owner)
    : TdmCadastroRocha(Owner, "dmTipoPeca", QStringLiteral("SELECT * FROM ZTIPOPECA ORDER BY DESCRICAO"), false)
{
  // The editor has no field for the company, yet the INSERT needs one, so it is set when the
  // record is created.
  Consulta->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  Atualizacao->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO ZTIPOPECA (DESCRICAO, CODCOLIGADA) VALUES (:DESCRICAO, :CODCOLIGADA)")};
  Atualizacao->ModifySQL =
      QStringList{QStringLiteral("UPDATE ZTIPOPECA SET DESCRICAO = :DESCRICAO WHERE ID = :OLD_ID")};
  Atualizacao->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZTIPOPECA WHERE ID = :OLD_ID")};
  // each change reaches the database at once
  auto aplica = [this](TDataSet*) {
    if (Consulta->UpdatesPending())
      Consulta->Database()->ApplyUpdates({Consulta});
  };
  Consulta->AfterPost = aplica;
  Consulta->AfterDelete = aplica;
  Consulta->AfterCancel = aplica;
  dmTipoPeca = this;
}
TdmTipoPeca::~TdmTipoPeca() { LimpaRocha(dmTipoPeca, this); }

// ---------------------------------------------------------------------------

void TfvCadastroRocha::FormCreate()
{
  // Modulo is virtual, so this one method serves every list; the module is created here if no form
  // has asked for it yet.
  TdmCadastroRocha* m = Modulo();
  m->Abre();
  // The data is open and bound before the base FormCreate runs. TfvFrente counts on this order,
  // since it sets its multi-update field after this method.
  dsChild->SetDataSet(m->Consulta);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvCadastroRocha::FormDestroy()
{
  TfQXSView::FormDestroy();
  // Detached after the base has finished with the data. The query stays open in the module for the
  // next form that uses it.
  dsChild->SetDataSet(nullptr);
}

void TfdCadastroRocha::FormCreate()
{
  // Same sequence as in the list. If the list is already open, the editor gets its query as it
  // stands, positioned on the same record.
  TdmCadastroRocha* m = Modulo();
  m->Abre();
  dsChild->SetDataSet(m->Consulta);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdCadastroRocha::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

// Stores the record and, for registers numbered by the database, brings the new ID into the data
// set. Registers keyed by a typed code have no ID field and leave after the base call, as does the
// edit of an existing row.
void TfdCadastroRocha::Commit()
{
  TDataSet* d = GetDataSet();
  // Taken before the base Commit, because afterwards the data set is no longer in insert state.
  // The tests run left to right, so a null data set ends here as false.
  const bool numerado = d && d->FindField(QStringLiteral("ID")) && d->State() == dsInsert;
  TfQXSEdit::Commit();
  if (!numerado || !d->FieldByName(QStringLiteral("ID"))->IsNull())
    return;
  // The insert must have reached the table by now for its ID to be found. Any module other than
  // TdmTipoPeca is taken to use ZTIPOACABAMENTO, so another register with an ID column needs its
  // own table added to this choice.
  const QVariant id = ExecSQLValor(QStringLiteral("SELECT MAX(ID) FROM ") + (qobject_cast<TdmTipoPeca*>(Modulo())
                                                                                 ? QStringLiteral("ZTIPOPECA")
                                                                                 : QStringLiteral("ZTIPOACABAMENTO")),
                                   {}, QVariant());
  // The row in memory has a null ID, and an UPDATE or DELETE by :OLD_ID would match nothing.
  // Reopening loads the stored row, and Locate returns the cursor to it: if the highest ID is 15,
  // the editor ends on record 15.
  d->Close();
  d->Open();
  d->Locate(QStringLiteral("ID"), id);
}

// ---------------------------------------------------------------------------

TfvCavFixo::TfvCavFixo(QWidget* Owner) : TfvCadastroRocha(Owner)
{
  SetName(QStringLiteral("fvCavFixo"));
  SetCaption(QStringLiteral("Localizações Diversas"));
  Tag = 5756626;
  Grid->AddColumn(QStringLiteral("CODLOCALIZACAO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("DATACRIACAO"), QStringLiteral("Data"));
  Grid->AddColumn(QStringLiteral("USUARIOCRIACAO"), QStringLiteral("Usuário"));
  Grid->AddColumn(QStringLiteral("ATIVO"), QStringLiteral("Ativo"));
  resize(640, 400);
}
TfvCavFixo::~TfvCavFixo() { LimpaRocha(fvCavFixo, this); }
// Asks for the same global as TfdLocalizacao, which is what makes list and editor work on one
// query.
TdmCadastroRocha* TfvCavFixo::Modulo() { return GaranteRocha(dmLocalizacao, "TdmLocalizacao"); }

TfdLocalizacao::TfdLocalizacao(QWidget* Owner) : TfdCadastroRocha(Owner)
{
  SetName(QStringLiteral("fdLocalizacao"));
  SetCaption(QStringLiteral("Localização"));
  Tag = 5756626;
  // The page is handed back through the last argument and its layout as the result; the fields
  // below need both, so this call comes first.
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODLOCALIZACAO =
      AdicionaEditDB(tsIdentificacao, f, "cCODLOCALIZACAO", QStringLiteral("Código:"), dsChild, "CODLOCALIZACAO");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cATIVO = AdicionaCheckDB(tsIdentificacao, f, "cATIVO", QStringLiteral("Ativo"), dsChild, "ATIVO");
  resize(480, 240);
}
TfdLocalizacao::~TfdLocalizacao() { LimpaRocha(fdLocalizacao, this); }
TdmCadastroRocha* TfdLocalizacao::Modulo() { return GaranteRocha(dmLocalizacao, "TdmLocalizacao"); }
// The code can be typed only while inserting, since the UPDATE does not write it. With no data set
// the field is locked too.
void TfdLocalizacao::DoStateChange()
{
  TfdCadastroRocha::DoStateChange();
  TDataSet* d = GetDataSet();
  cCODLOCALIZACAO->setReadOnly(!d || d->State() != dsInsert);
}

TfvClassificacao::TfvClassificacao(QWidget* Owner) : TfvCadastroRocha(Owner)
{
  SetName(QStringLiteral("fvClassificacao"));
  SetCaption(QStringLiteral("Classificações de Material"));
  Grid->AddColumn(QStringLiteral("CODCLASSIFICACAO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(560, 380);
}
TfvClassificacao::~TfvClassificacao() { LimpaRocha(fvClassificacao, this); }
TdmCadastroRocha* TfvClassificacao::Modulo() { return GaranteRocha(dmClass, "TdmClass"); }

TfdClassificacao::TfdClassificacao(QWidget* Owner) : TfdCadastroRocha(Owner)
{
  SetName(QStringLiteral("fdClassificacao"));
  SetCaption(QStringLiteral("Classificação de Material"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODCLASSIFICACAO =
      AdicionaEditDB(tsIdentificacao, f, "cCODCLASSIFICACAO", QStringLiteral("Código:"), dsChild, "CODCLASSIFICACAO");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  resize(480, 220);
}
TfdClassificacao::~TfdClassificacao() { LimpaRocha(fdClassificacao, this); }
TdmCadastroRocha* TfdClassificacao::Modulo() { return GaranteRocha(dmClass, "TdmClass"); }
// CODCLASSIFICACAO is the key and the UPDATE leaves it out, so it is open for typing only in a new
// record.
void TfdClassificacao::DoStateChange()
{
  TfdCadastroRocha::DoStateChange();
  TDataSet* d = GetDataSet();
  cCODCLASSIFICACAO->setReadOnly(!d || d->State() != dsInsert);
}

TfvFrente::TfvFrente(QWidget* Owner) : TfvCadastroRocha(Owner)
{
  SetName(QStringLiteral("fvFrente"));
  SetCaption(QStringLiteral("Frentes de Extração"));
  Grid->AddColumn(QStringLiteral("CODFRENTE"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  Grid->AddColumn(QStringLiteral("PROCESSODNPM"), QStringLiteral("Processo DNPM"));
  Grid->AddColumn(QStringLiteral("REGISTRODNPM"), QStringLiteral("Registro DNPM"));
  Grid->AddColumn(QStringLiteral("DATAREGISTRO"), QStringLiteral("Data Registro"));
  Grid->AddColumn(QStringLiteral("CODTBFAT"), QStringLiteral("Material"));
  resize(700, 400);
}
TfvFrente::~TfvFrente() { LimpaRocha(fvFrente, this); }
TdmCadastroRocha* TfvFrente::Modulo() { return GaranteRocha(dmFrente, "TdmFrente"); }
void TfvFrente::FormCreate()
{
  TfvCadastroRocha::FormCreate();
  // the material of several faces is changed at once; the fields are known once the list has its data
  SetMultiUpdateFields({QStringLiteral("CODTBFAT")});
}

TfdFrente::TfdFrente(QWidget* Owner) : TfdCadastroRocha(Owner)
{
  SetName(QStringLiteral("fdFrente"));
  SetCaption(QStringLiteral("Frente de Extração"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODFRENTE = AdicionaEditDB(tsIdentificacao, f, "cCODFRENTE", QStringLiteral("Código:"), dsChild, "CODFRENTE");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cPROCESSODNPM =
      AdicionaEditDB(tsIdentificacao, f, "cPROCESSODNPM", QStringLiteral("Processo DNPM:"), dsChild, "PROCESSODNPM");
  cREGISTRODNPM =
      AdicionaEditDB(tsIdentificacao, f, "cREGISTRODNPM", QStringLiteral("Registro DNPM:"), dsChild, "REGISTRODNPM");
  cDATAREGISTRO =
      AdicionaEditDB(tsIdentificacao, f, "cDATAREGISTRO", QStringLiteral("Data Registro:"), dsChild, "DATAREGISTRO");
  cCODTBFAT = new TRochaComboLista(tsIdentificacao);
  cCODTBFAT->setObjectName(QStringLiteral("cCODTBFAT"));
  // Pairs of stored code and shown description. They are read once, for the company current when
  // the form is built, and are not refreshed while this instance lives.
  QList<QPair<QVariant, QString>> materiais;
  ForEachSQLRecord(QStringLiteral("SELECT CODTB4FAT, DESCRICAO FROM TTB4 WHERE CODCOLIGADA=:1 ORDER BY CODTB4FAT"),
                   {CurrentCodColigada()},
                   [&](TDataSet* D) { materiais << qMakePair(D->Fields(0)->Value(), D->Fields(1)->AsString()); });
  cCODTBFAT->Carrega(materiais);
  cCODTBFAT->SetDataSource(dsChild, QStringLiteral("CODTBFAT"));
  f->addRow(QStringLiteral("Material:"), cCODTBFAT);
  // Comes after addRow, because the layout finds the row through its widget. The combo stays bound
  // to the field although hidden; the list's multi-update is the visible way to change the
  // material.
  f->setRowVisible(cCODTBFAT, false);
  resize(520, 300);
}
TfdFrente::~TfdFrente() { LimpaRocha(fdFrente, this); }
TdmCadastroRocha* TfdFrente::Modulo() { return GaranteRocha(dmFrente, "TdmFrente"); }
// Same rule as in the other registers with a typed code: CODFRENTE identifies the row in UPDATE
// and DELETE and is fixed once stored.
void TfdFrente::DoStateChange()
{
  TfdCadastroRocha::DoStateChange();
  TDataSet* d = GetDataSet();
  cCODFRENTE->setReadOnly(!d || d->State() != dsInsert);
}

TfvTipoAcabamento::TfvTipoAcabamento(QWidget* Owner) : TfvCadastroRocha(Owner)
{
  SetName(QStringLiteral("fvTipoAcabamento"));
  SetCaption(QStringLiteral("Tipos de Acabamento/Serviço"));
  Grid->AddColumn(QStringLiteral("ID"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  resize(560, 380);
}
TfvTipoAcabamento::~TfvTipoAcabamento() { LimpaRocha(fvTipoAcabamento, this); }
TdmCadastroRocha* TfvTipoAcabamento::Modulo() { return GaranteRocha(dmAcabamento, "TdmAcabamento"); }

TfdTipoAcabamento::TfdTipoAcabamento(QWidget* Owner) : TfdCadastroRocha(Owner)
{
  SetName(QStringLiteral("fdTipoAcabamento"));
  SetCaption(QStringLiteral("Tipo de Acabamento/Serviço"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cID = AdicionaEditDB(tsIdentificacao, f, "cID", QStringLiteral("Código"), dsChild, "ID");
  // The number comes from the database, so it cannot be typed; in a new record it shows up after
  // Commit has reloaded the row.
  cID->SetReadOnly(true);
  cDESCRICAO =
      AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Tipo de Acabamento"), dsChild, "DESCRICAO");
  // the table keeps no value of its own: the field shows the description
  cVALOR = AdicionaEditDB(tsIdentificacao, f, "cVALOR", QStringLiteral("Valor:"), dsChild, "DESCRICAO");
  resize(480, 240);
}
TfdTipoAcabamento::~TfdTipoAcabamento() { LimpaRocha(fdTipoAcabamento, this); }
TdmCadastroRocha* TfdTipoAcabamento::Modulo() { return GaranteRocha(dmAcabamento, "TdmAcabamento"); }

TfvTipoPeca::TfvTipoPeca(QWidget* Owner) : TfvCadastroRocha(Owner)
{
  SetName(QStringLiteral("fvTipoPeca"));
  SetCaption(QStringLiteral("Tipo de Peça"));
  Grid->AddColumn(QStringLiteral("ID"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Peça"));
  resize(560, 380);
}
TfvTipoPeca::~TfvTipoPeca() { LimpaRocha(fvTipoPeca, this); }
TdmCadastroRocha* TfvTipoPeca::Modulo() { return GaranteRocha(dmTipoPeca, "TdmTipoPeca"); }

TfdTipoPeca::TfdTipoPeca(QWidget* Owner) : TfdCadastroRocha(Owner)
{
  SetName(QStringLiteral("fdTipoPeca"));
  SetCaption(QStringLiteral("Tipo de Peça"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cID = AdicionaEditDB(tsIdentificacao, f, "cID", QStringLiteral("Código"), dsChild, "ID");
  // Assigned by the database, as in the finishes register, and filled in by Commit after the
  // insert.
  cID->SetReadOnly(true);
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Peça"), dsChild, "DESCRICAO");
  resize(480, 220);
}
TfdTipoPeca::~TfdTipoPeca() { LimpaRocha(fdTipoPeca, this); }
TdmCadastroRocha* TfdTipoPeca::Modulo() { return GaranteRocha(dmTipoPeca, "TdmTipoPeca"); }

// ---------------------------------------------------------------------------

namespace {

// Lista and Edicao must be variables that live as long as the program, such as the globals above:
// the menu function keeps a reference to Lista and reads it when the menu is used, so it sees the
// instance of that moment, or null after the list was destroyed.
template <class V, class E> void RegistraParRocha(const char* Classe, V*& Lista, E*& Edicao)
{
  FormRegistry->RegisterPair(Lista, Edicao);
  RegisterMenuTarget(QString::fromLatin1(Classe),
                     [&Lista] { TfQXSChild::ShowChildForm(TFormReference(Lista), FormClassOf<V>(), false); });
}

// Global is captured by reference for the same reason. The second function returns null until the
// module exists, and again after its destructor has cleared the global.
template <class M> void RegistraGlobalRocha(const char* Nome, M*& Global)
{
  RegisterGlobalCreator(
      QString::fromLatin1(Nome), [&Global](QObject* Owner) -> QObject* { return Global = new M(Owner); },
      [&Global]() -> QObject* { return Global; });
}

}  // namespace

// Must run before the menu targets or the named modules are asked for. It only records functions
// and references; modules and forms are built later, on demand.
void RegistraParametrosRochas()
{
  RegistraGlobalRocha("TdmParamTmv", dmParamTmv);
  RegistraGlobalRocha("TdmClass", dmClass);
  RegistraGlobalRocha("TdmFrente", dmFrente);
  // Unlike the lists, this dialog has no global: each use builds a new one, and the unique_ptr
  // destroys it when ShowModal returns or throws.
  RegisterMenuTarget(QStringLiteral("TfParamAd"), [] {
    std::unique_ptr<TfParamAd> dlg(CreateForm<TfParamAd>(nullptr));
    dlg->ShowModal();
  });
  // Each name is the key under which the menu looks for the list, and the editor beside it is the
  // one paired with that list. A new register needs its line here to be reachable in the same way.
  RegistraParRocha("TfvCavFixo", fvCavFixo, fdLocalizacao);
  RegistraParRocha("TfvClassificacao", fvClassificacao, fdClassificacao);
  RegistraParRocha("TfvFrente", fvFrente, fdFrente);
  RegistraParRocha("TfvTipoAcabamento", fvTipoAcabamento, fdTipoAcabamento);
  RegistraParRocha("TfvTipoPeca", fvTipoPeca, fdTipoPeca);
}
