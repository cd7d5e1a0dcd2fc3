#include "PLFrameMorada.h"
#include "QXSApplication.h"
#include "PLmPlenorb.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

const char* const kMoradaLookEstado =
    "SELECT GETD.CODETD, GETD.NOME, GPAIS.DESCRICAO  FROM GETD (NOLOCK), GPAIS (NOLOCK)  WHERE GETD.IDPAIS = "
    "GPAIS.IDPAIS  UNION  SELECT GETD.CODETD, GETD.NOME, '' FROM GETD (NOLOCK) WHERE GETD.IDPAIS IS NULL  ";

// A code as a text literal of a list filter (quotes doubled).
QString MoradaLiteral(const QString& Valor)
{
  return QLatin1Char('\'') + QString(Valor).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

TQXSLookupSearchKey* MoradaChave(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campos,
                                 const char* Tabela, const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campos));
  return k;
}

TQXSDBLookupComboBox* MoradaCombo(QWidget* Pai, const char* Nome, TDataSource* Fonte, TQXSQuery* Lista,
                                  const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetListDataSet(Lista);
  c->SetKeyField(QStringLiteral("CODETD"));
  c->SetListField(QString::fromLatin1(Campos));
  c->SetDataSource(Fonte);
  c->SetDataField(QStringLiteral("CODETD"));
  return c;
}

}  // namespace

TFrmMorada::TFrmMorada(QWidget* Parent) : QWidget(Parent)
{
  setObjectName(QStringLiteral("FrmMorada"));
  dsEndereco = new TQXSDataSource(this);
  dsEndereco->setObjectName(QStringLiteral("dsEndereco"));
  dsEnderecoPT = new TQXSDataSource(this);
  dsEnderecoPT->setObjectName(QStringLiteral("dsEnderecoPT"));
  LookEstado = new TQXSQuery(this);
  LookEstado->setObjectName(QStringLiteral("LookEstado"));
  LookEstado->DatabaseName = DefaultDatabaseName;
  LookEstado->SetSQLText(QString::fromLatin1(kMoradaLookEstado));

  auto* f = new QFormLayout(this);
  f->setContentsMargins(0, 0, 0, 0);
  const auto edit = [this, f](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsEndereco);
    e->SetDataField(QString::fromLatin1(Campo));
    f->addRow(Rotulo, e);
    return e;
  };
  const auto par = [this, f](const QString& Rotulo, QWidget* A, QWidget* B) {
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    A->setMinimumWidth(110);
    h->addWidget(A);
    h->addWidget(B, 1);
    f->addRow(Rotulo, w);
  };
  cRUA = edit("cRUA", QStringLiteral("Rua:"), "RUA");
  cNUMERO = edit("cNUMERO", QStringLiteral("Número:"), "NUMERO");
  cCOMPLEMENTO = edit("cCOMPLEMENTO", QStringLiteral("Complemento:"), "COMPLEMENTO");
  cLOCALIDADE = edit("cLOCALIDADE", QStringLiteral("Localidade:"), "LOCALIDADE");
  cCODETD = MoradaCombo(this, "cCODETD", dsEndereco, LookEstado, "CODETD;NOME");
  cCODETDLookup = MoradaCombo(this, "cCODETDLookup", dsEndereco, LookEstado, "NOME;CODETD");
  par(QStringLiteral("Distrito:"), cCODETD, cCODETDLookup);
  cCODMUNICIPIO = MoradaChave(this, "cCODMUNICIPIO", dsEndereco, "CODMUNICIPIO;ESTADO", "GMUNICIPIO",
                              "CODMUNICIPIO;CODETDMUNICIPIO", "CODMUNICIPIO;NOMEMUNICIPIO;CODETDMUNICIPIO");
  cCODMUNICIPIOLookup = MoradaChave(this, "cCODMUNICIPIOLookup", dsEndereco, "CODMUNICIPIO;ESTADO", "GMUNICIPIO",
                                    "CODMUNICIPIO;CODETDMUNICIPIO", "NOMEMUNICIPIO;CODMUNICIPIO;CODETDMUNICIPIO");
  par(QStringLiteral("Concelho:"), cCODMUNICIPIO, cCODMUNICIPIOLookup);
  cCODFREGUESIA = MoradaChave(this, "cCODFREGUESIA", dsEnderecoPT, "CODFREGUESIA", "GFREGUESIAPT", "CODIGO",
                              "CODIGO;DESCRICAO;CODMUNICIPIO");
  cCODFREGUESIALookup = MoradaChave(this, "cCODFREGUESIALookup", dsEnderecoPT, "CODFREGUESIA", "GFREGUESIAPT", "CODIGO",
                                    "DESCRICAO;CODIGO;CODMUNICIPIO");
  par(QStringLiteral("Freguesia:"), cCODFREGUESIA, cCODFREGUESIALookup);
  cCODPOSTAL =
      MoradaChave(this, "cCODPOSTAL", dsEnderecoPT, "CODPOSTAL", "GCODIGOPOSTALPT", "CODIGO", "CODIGO;DESCRICAO");
  cCODPOSTALLookup =
      MoradaChave(this, "cCODPOSTALLookup", dsEnderecoPT, "CODPOSTAL", "GCODIGOPOSTALPT", "CODIGO", "DESCRICAO;CODIGO");
  par(QStringLiteral("Código Postal:"), cCODPOSTAL, cCODPOSTALLookup);
  cPais = MoradaCombo(this, "cPais", dsEndereco, LookEstado, "DESCRICAO");
  cPais->setEnabled(false);
  f->addRow(QStringLiteral("País:"), cPais);
  lCidade = new QLabel(QStringLiteral("* Valor atual do Concelho (Não Convertido):"), this);
  lCidade->setObjectName(QStringLiteral("lCidade"));
  cCIDADE = new TQXSDBText(this);
  cCIDADE->setObjectName(QStringLiteral("cCIDADE"));
  cCIDADE->SetDataSource(dsEndereco);
  cCIDADE->SetDataField(QStringLiteral("CIDADE"));
  for (QLabel* l : {lCidade, static_cast<QLabel*>(cCIDADE)}) {
    QFont fonte = l->font();
    fonte.setBold(true);
    l->setFont(fonte);
    l->setVisible(false);
  }
  f->addRow(lCidade, cCIDADE);

  for (QWidget* w : {static_cast<QWidget*>(cCODETD), static_cast<QWidget*>(cCODETDLookup),
                     static_cast<QWidget*>(cCODMUNICIPIO->Edit()), static_cast<QWidget*>(cCODMUNICIPIOLookup->Edit()),
                     static_cast<QWidget*>(cCODFREGUESIA->Edit()), static_cast<QWidget*>(cCODFREGUESIALookup->Edit())})
    w->installEventFilter(this);
  dsEndereco->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (!Campo)
      dsEnderecoDataChange();
  };
  dsEnderecoPT->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (!Campo)
      dsEnderecoPTDataChange();
  };
}

TFrmMorada::~TFrmMorada() { Desconecta(); }

TDataSet* TFrmMorada::Principal() const { return dsEndereco->DataSet(); }
TDataSet* TFrmMorada::Extensao() const { return dsEnderecoPT->DataSet(); }

// The columns are those the controls are bound to (an owner may bind its own).
QString TFrmMorada::CampoMunicipio() const { return FirstFieldName(cCODMUNICIPIO->DataField()); }
QString TFrmMorada::CampoFreguesia() const { return cCODFREGUESIA->DataField(); }
QString TFrmMorada::CampoCidade() const { return cCIDADE->DataField(); }

QString TFrmMorada::Valor(TDataSet* D, const QString& Campo) const
{
  TField* f = D && D->Active() ? D->FindField(Campo) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

void TFrmMorada::SetCampoDistrito(const QString& Campo)
{
  FCampoDistrito = Campo;
  for (TQXSDBLookupComboBox* c : {cCODETD, cCODETDLookup, cPais})
    c->SetDataField(Campo);
}

void TFrmMorada::Conecta()
{
  if (FConectado)
    return;
  QList<TDataSet*> abre{LookEstado};
  if (Extensao())
    abre.prepend(Extensao());
  ActivateDataSets(abre);
  TDataSet* p = Principal();
  FAntesPost = p->BeforePost;
  FAposPost = p->AfterPost;
  p->BeforePost = [this](TDataSet* D) { AntesPostEndereco(D); };
  p->AfterPost = [this](TDataSet* D) { AposPostEndereco(D); };
  FConectado = true;
}

void TFrmMorada::Desconecta()
{
  if (!FConectado)
    return;
  FConectado = false;
  if (TDataSet* p = Principal()) {
    p->BeforePost = FAntesPost;
    p->AfterPost = FAposPost;
  }
  QList<TDataSet*> fecha{LookEstado};
  if (Extensao())
    fecha.prepend(Extensao());
  DeactivateDataSets(fecha);
}

void TFrmMorada::ValidaFreguesia(const QString& Freguesia, const QString& Municipio, const QString& Distrito)
{
  if (Freguesia.trimmed().isEmpty())
    return;
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODMUNICIPIO, CODETDMUNICIPIO FROM GFREGUESIAPT (NOLOCK) WHERE CODIGO = "
                                       ":1 AND CODMUNICIPIO = :2 AND CODETDMUNICIPIO = :3"),
                        {Freguesia.trimmed(), Municipio.trimmed(), Distrito.trimmed()});
  if (q->Eof())
    throw Exception(QStringLiteral("Freguesia incompatível com concelho e distrito informados."));
}

void TFrmMorada::AtualizaCidade()
{
  const bool antiga = Valor(Principal(), CampoMunicipio()).isEmpty() && !Valor(Principal(), CampoCidade()).isEmpty();
  cCIDADE->setVisible(antiga);
  lCidade->setVisible(antiga);
}

void TFrmMorada::AntesPostEndereco(TDataSet* DataSet)
{
  if (FAntesPost)
    FAntesPost(DataSet);
  TDataSet* ext = Extensao();
  const QString distrito = Valor(DataSet, FCampoDistrito);
  const QString municipio = Valor(DataSet, CampoMunicipio());
  try {
    ValidaFreguesia(Valor(ext, CampoFreguesia()), municipio, distrito);
  } catch (const Exception&) {
    if (ext->State() != dsEdit && ext->State() != dsInsert)
      ext->Edit();
    ext->FieldByName(CampoFreguesia())->Clear();
    throw;
  }
  if (CampoPais.isEmpty())
    CampoPais = QStringLiteral("PAIS");
  QString pais;
  if (!distrito.isEmpty()) {
    if (!LookEstado->Active())
      LookEstado->Open();
    if (LookEstado->Locate(QStringLiteral("CODETD"), distrito))
      pais = LookEstado->FieldByName(QStringLiteral("DESCRICAO"))->AsString().trimmed();
  }
  TField* campoPais = DataSet->FieldByName(CampoPais);
  if (pais.isEmpty())
    campoPais->Clear();
  else
    campoPais->SetAsString(pais);
  // while no municipality table exists the city stays as typed
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("GMUNICIPIO")))
    return;
  QString cidade;
  if (!municipio.isEmpty())
    cidade = ExecSQLValorDB(db,
                            QStringLiteral("SELECT NOMEMUNICIPIO FROM GMUNICIPIO (NOLOCK) WHERE CODMUNICIPIO = :1 AND "
                                           "CODETDMUNICIPIO = :2"),
                            {municipio, distrito}, {})
                 .toString();
  TField* campoCidade = DataSet->FieldByName(CampoCidade());
  if (cidade.isEmpty())
    campoCidade->Clear();
  else
    campoCidade->SetAsString(cidade);
}

void TFrmMorada::AposPostEndereco(TDataSet* DataSet)
{
  if (FAposPost)
    FAposPost(DataSet);
  TDataSet* ext = Extensao();
  if (ext && (ext->State() == dsEdit || ext->State() == dsInsert))
    ext->Post();
}

void TFrmMorada::FrameEnter() { AtualizaCidade(); }

void TFrmMorada::cCODETDEnter() { FDistritoEntrada = Valor(Principal(), FCampoDistrito); }

void TFrmMorada::cCODETDExit()
{
  TDataSet* p = Principal();
  if (!p || Valor(p, FCampoDistrito) == FDistritoEntrada)
    return;
  if (p->State() != dsEdit && p->State() != dsInsert)
    p->Edit();
  p->FieldByName(CampoMunicipio())->Clear();
}

void TFrmMorada::cCODMUNICIPIOEnter()
{
  const QString distrito = Valor(Principal(), FCampoDistrito);
  const QString filtro =
      distrito.isEmpty() ? QString() : QStringLiteral("CODETDMUNICIPIO = ") + MoradaLiteral(distrito);
  cCODMUNICIPIO->SetFilter(filtro);
  cCODMUNICIPIOLookup->SetFilter(filtro);
}

void TFrmMorada::cCODMUNICIPIOExit()
{
  cCODMUNICIPIOEnter();
  AtualizaCidade();
}

void TFrmMorada::cCODFREGUESIAEnter()
{
  const QString municipio = Valor(Principal(), CampoMunicipio());
  const QString distrito = Valor(Principal(), FCampoDistrito);
  QString filtro;
  if (!municipio.isEmpty())
    filtro = QStringLiteral("CODMUNICIPIO = ") + MoradaLiteral(municipio);
  else if (!distrito.isEmpty())
    filtro = QStringLiteral("CODETDMUNICIPIO = ") + MoradaLiteral(distrito);
  cCODFREGUESIA->SetFilter(filtro);
  cCODFREGUESIALookup->SetFilter(filtro);
}

void TFrmMorada::dsEnderecoDataChange()
{
  TDataSet* p = Principal();
  TDataSet* ext = Extensao();
  if (p && p->State() == dsBrowse && ext && ext->Active() && ext->State() == dsBrowse && !ext->UpdatesPending()) {
    ext->Close();
    ext->Open();
  }
  AtualizaCidade();
}

void TFrmMorada::dsEnderecoPTDataChange()
{
  if (cCODMUNICIPIO->DataSource() == dsEnderecoPT)
    AtualizaCidade();
}

bool TFrmMorada::eventFilter(QObject* Watched, QEvent* Event)
{
  const bool entra = Event->type() == QEvent::FocusIn;
  const bool sai = Event->type() == QEvent::FocusOut;
  if (entra || sai) {
    RunGuarded([&] {
      if (Watched == cCODETD || Watched == cCODETDLookup) {
        if (entra)
          cCODETDEnter();
        else
          cCODETDExit();
      } else if (Watched == cCODMUNICIPIO->Edit() || Watched == cCODMUNICIPIOLookup->Edit()) {
        if (entra)
          cCODMUNICIPIOEnter();
        else
          cCODMUNICIPIOExit();
      } else if (entra && (Watched == cCODFREGUESIA->Edit() || Watched == cCODFREGUESIALookup->Edit())) {
        cCODFREGUESIAEnter();
      }
    });
  }
  return QWidget::eventFilter(Watched, Event);
}
