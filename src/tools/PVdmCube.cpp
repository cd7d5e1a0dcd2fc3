#include "PVdmCube.h"
#include "PVuCubeUtils.h"
#include "QXSADO.h"
#include "QXSMidas.h"
#include "db/StoredProcRegistry.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

const char* const Colunas =
    "IDCUBO, IDTIPOCUBO, NOME, DATAATUALIZACAO, TEMPOATUALIZACAO, NUMPARAMS, SENHA, OPCAOSALVAR, TAMANHO, "
    "DIASATUALIZACAO, SALVARVISAOUSR, USRULTALTER, DATAULTALTER, IDGRUPO, NIVEL, CODCOLIGADA, CODSISTEMA, STOREDPROC, "
    "OBSERVACOES";

TQXSADOQuery* Fonte(QObject* Owner, const QString& Sql)
{
  auto* q = new TQXSADOQuery(Owner);
  q->SetConnection(DefaultADOConnection());
  q->SetSQLText(Sql);
  return q;
}

TDataSetProvider* Provedor(QObject* Owner, const char* Name, TQXSADOQuery* Source)
{
  auto* p = new TQXSDataSetProvider(Owner);
  p->SetName(QLatin1String(Name));
  p->SetDataSet(Source);
  p->UpdateTableName = QStringLiteral("QCUBO");
  return p;
}

void Calculado(TDataSet* D, const char* Name, int Size)
{
  auto* f = new TStringField(D);
  f->FieldName = QLatin1String(Name);
  f->Size = Size;
  f->FieldKind = fkCalculated;
  f->SetDataSet(D);
}

}  // namespace

TdmCube::TdmCube(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCube"));
  TiposCubo = Fonte(this, QStringLiteral("SELECT * FROM QTIPOCUBO"));
  TiposCubo->SetName(QStringLiteral("TiposCubo"));
  Sistemas = Fonte(this, QStringLiteral("SELECT CODSISTEMA, NOMESISTEMA FROM GSISTEMA"));
  Sistemas->SetName(QStringLiteral("Sistemas"));

  // The server side: every type when the type is -1; cubes of company 0 are seen by all.
  FPorTipo = Fonte(this, QStringLiteral("SELECT %1 FROM QCUBO WHERE IDTIPOCUBO = COALESCE(NULLIF(:IDTIPOCUBO, -1), "
                                        "IDTIPOCUBO) AND CODCOLIGADA IN (0, :CODCOLIGADA)")
                             .arg(QLatin1String(Colunas)));
  FTodos = Fonte(this, QStringLiteral("SELECT %1 FROM QCUBO WHERE CODSISTEMA = :CODSISTEMA AND CODCOLIGADA IN (0, "
                                      ":CODCOLIGADA)")
                           .arg(QLatin1String(Colunas)));
  FPorId = Fonte(this, QStringLiteral("SELECT %1, CUBO FROM QCUBO WHERE IDCUBO = :IDCUBO").arg(QLatin1String(Colunas)));
  provCubosPorTipo = Provedor(this, "provCubosPorTipo", FPorTipo);
  provTodosCubos = Provedor(this, "provTodosCubos", FTodos);
  provCuboPorId = Provedor(this, "provCuboPorId", FPorId);
  // A new cube (IDCUBO 0) gets the next identifier.
  provCuboPorId->BeforeUpdateRecord = [this](QObject*, TDataSet*, TDataSet* Delta, TUpdateKind Kind, bool& Applied) {
    TField* id = Delta->FindField(QStringLiteral("IDCUBO"));
    if (Kind != ukInsert || !id || id->AsVariant().toInt() != 0)
      return;
    TQXSADOConnection* c = FPorId->Connection();
    const int novo = ExecSQLValorADO(QStringLiteral("SELECT MAX(IDCUBO) FROM QCUBO"), {}, 0, c).toInt() + 1;
    QStringList nomes, marcas;
    QVariantList valores;
    for (int i = 0; i < Delta->FieldCount(); ++i) {
      TField* f = Delta->Fields(i);
      if (f->FieldKind != fkData || f->IsNull())
        continue;
      nomes << f->FieldName;
      marcas << QStringLiteral(":%1").arg(nomes.size());
      valores << (f == id ? QVariant(novo) : f->AsVariant());
    }
    ExecSQLCommandADO(QStringLiteral("INSERT INTO QCUBO (%1) VALUES (%2)").arg(nomes.join(u','), marcas.join(u',')),
                      valores, c);
    Applied = true;
  };

  // A deleted cube takes its parameters, variable values and views with it, in the same
  // transaction: a later cube given the same identifier starts clean.
  for (TDataSetProvider* p : {provCubosPorTipo, provTodosCubos})
    p->BeforeUpdateRecord = [](QObject*, TDataSet* Source, TDataSet* Delta, TUpdateKind Kind, bool&) {
      TField* id = Delta->FindField(QStringLiteral("IDCUBO"));
      if (Kind != ukDelete || !id)
        return;
      TQXSADOConnection* c = static_cast<TQXSADOQuery*>(Source)->Connection();
      for (const char* t : {"QCUBOPARAMS", "QCUBOUSRVAR", "QCUBOUSRVIEW"})
        ExecSQLCommandADO(QStringLiteral("DELETE FROM %1 WHERE IDCUBO = :1").arg(QLatin1String(t)),
                          {id->AsVariant().toInt()}, c);
    };

  Cubos = new TQXSClientDataSet(this);
  Cubos->SetName(QStringLiteral("Cubos"));
  if (IsForeignSystem()) {
    Cubos->SetProvider(provTodosCubos);
    Cubos->Params()->CreateParam(ftString, QStringLiteral("CODSISTEMA"));
  } else {
    Cubos->SetProvider(provCubosPorTipo);
    Cubos->Params()->CreateParam(ftInteger, QStringLiteral("IDTIPOCUBO"));
  }
  Cubos->Params()->CreateParam(ftSmallint, QStringLiteral("CODCOLIGADA"));
  Cubos->SetIndexFieldNames(QStringLiteral("IDTIPOCUBO;NOME"));
  auto* tipo = new TStringField(Cubos);
  tipo->FieldName = QStringLiteral("LOOKTIPO");
  tipo->Size = 60;
  tipo->FieldKind = fkLookup;
  tipo->LookupDataSet = TiposCubo;
  tipo->KeyFields = QStringLiteral("IDTIPOCUBO");
  tipo->LookupKeyFields = QStringLiteral("IDTIPOCUBO");
  tipo->LookupResultField = QStringLiteral("DESCRICAO");
  tipo->SetDataSet(Cubos);
  Calculado(Cubos, "CALCTEMPO", 10);
  Calculado(Cubos, "CALCPROTEGIDO", 3);
  Calculado(Cubos, "CALCTAMANHO", 20);
  Calculado(Cubos, "ULTALTER", 50);
  Cubos->OnCalcFields = [this](TDataSet* D) { CubosCalcFields(D); };
  Cubos->BeforeOpen = [this](TDataSet*) {
    Sistemas->Open();
    TiposCubo->Open();
  };
  Cubos->AfterClose = [this](TDataSet*) {
    Sistemas->Close();
    TiposCubo->Close();
  };

  CuboPorId = new TQXSClientDataSet(this);
  CuboPorId->SetName(QStringLiteral("CuboPorId"));
  CuboPorId->SetProvider(provCuboPorId);
  CuboPorId->Params()->CreateParam(ftInteger, QStringLiteral("IDCUBO"));
  CuboPorId->BeforePost = [this](TDataSet* D) { CuboBeforePost(D); };
}

TdmCube::~TdmCube() = default;

void TdmCube::CubosCalcFields(TDataSet* D)
{
  TField* tempo = D->FieldByName(QStringLiteral("TEMPOATUALIZACAO"));
  if (!tempo->IsNull())
    D->FieldByName(QStringLiteral("CALCTEMPO"))->SetAsString(SecondsToHMS(tempo->AsVariant().toInt()));
  D->FieldByName(QStringLiteral("CALCPROTEGIDO"))
      ->SetAsString(D->FieldByName(QStringLiteral("SENHA"))->IsNull() ? QStringLiteral("Não") : QStringLiteral("Sim"));
  D->FieldByName(QStringLiteral("CALCTAMANHO"))
      ->SetAsString(CubeSizeText(D->FieldByName(QStringLiteral("TAMANHO"))->AsVariant().toLongLong()));
  TField* usr = D->FieldByName(QStringLiteral("USRULTALTER"));
  TField* data = D->FieldByName(QStringLiteral("DATAULTALTER"));
  if (!usr->IsNull() && !data->IsNull())
    D->FieldByName(QStringLiteral("ULTALTER"))
        ->SetAsString(QStringLiteral("%1 - %2").arg(usr->AsString(), data->AsVariant().toDateTime().toString(
                                                                         QStringLiteral("dd/MM/yyyy hh:mm"))));
}

void TdmCube::CuboBeforePost(TDataSet* D)
{
  TField* sp = D->FindField(QStringLiteral("STOREDPROC"));
  if (!sp || sp->IsNull())
    return;
  QString nome = sp->AsString();
  if (IsSQLServerADO())
    nome += QStringLiteral(";1");
  if (!FindStoredProc(nome.trimmed()))
    throw Exception(QStringLiteral("A Stored Procedure \"%1\" não existe!\rVerifique se você digitou o nome da Stored "
                                   "Procedure corretamente.")
                        .arg(nome));
}
