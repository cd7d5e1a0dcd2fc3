/*
 * Feeds the choice of a current fiscal year from two lookups and an in-memory dataset that holds
 * the choice. A caller sets CODFILIAL in ExerciciosCorrentes, calls CarregaExerciciosFilial to
 * list the years and preselect one, then ConfirmaExercicioCorrente to pass the year to the list
 * returned by ExercicioNatureza. Whether years are kept by branch is a general parameter; without
 * loaded parameters they count as not kept by branch.
 */
#include "MDmSelExercicio.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

TmMDSelExercicio* mMDSelExercicio = nullptr;

namespace {
bool SelExercicioPorFilial()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->NaturezaPorFilial();
}
}  // namespace

TmMDSelExercicio::TmMDSelExercicio(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("mMDSelExercicio"));
  LookFilial = new TQXSQuery(this);
  LookFilial->setObjectName(QStringLiteral("LookFilial"));
  LookFilial->DatabaseName = DefaultDatabaseName;
  LookFilial->SetSQLText(QStringLiteral(
      "select CODFILIAL, NOME, NOMEFANTASIA, ESTADO from GFILIAL where CODCOLIGADA = :CODCOLIGADA order by CODFILIAL"));
  LookFilial->BeforeOpen = [this](TDataSet*) {
    LookFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(MdDadosApp()->GetCodColigada());
  };
  LookExercicios = new TQXSQuery(this);
  LookExercicios->setObjectName(QStringLiteral("LookExercicios"));
  LookExercicios->DatabaseName = DefaultDatabaseName;
  // The branch condition is chosen once, at construction, so a later change of the parameter does
  // not alter this text. Without years by branch, rows with a null CODFILIAL are accepted too.
  LookExercicios->SetSQLText(
      QStringLiteral("select ID_EXERCICIO, DESCRICAO, DATAINICIAL, DATAFINAL from DEXERCICIONATUREZA "
                     "where CODCOLIGADA = :CODCOLIGADA") +
      (SelExercicioPorFilial() ? QStringLiteral(" and CODFILIAL = :CODFILIAL")
                               : QStringLiteral(" and (CODFILIAL = :CODFILIAL or CODFILIAL IS NULL)")));
  // BeforeOpen fills only the company. The branch gets its type here and its value in
  // CarregaExerciciosFilial, which therefore has to come before the query is opened.
  LookExercicios->ParamByName(QStringLiteral("CODFILIAL"))->DataType = ftInteger;
  LookExercicios->BeforeOpen = [this](TDataSet*) {
    LookExercicios->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(MdDadosApp()->GetCodColigada());
  };
  ExerciciosCorrentes = new TClientDataSet(this);
  ExerciciosCorrentes->setObjectName(QStringLiteral("ExerciciosCorrentes"));
  ExerciciosCorrentes->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger);
  ExerciciosCorrentes->FieldDefs()->Add(QStringLiteral("IDEXERCICIOCORRENTE"), ftInteger);
  ExerciciosCorrentes->CreateDataSet();
  ExerciciosCorrentes->FieldByName(QStringLiteral("CODFILIAL"))->DisplayLabel = QStringLiteral("Filial");
  ExerciciosCorrentes->FieldByName(QStringLiteral("IDEXERCICIOCORRENTE"))->DisplayLabel =
      QStringLiteral("Exercício Corrente");
  ExerciciosCorrentes->OnNewRecord = [this](TDataSet*) {
    if (!SelExercicioPorFilial())
      ExerciciosCorrentes->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(0);
  };
}

TmMDSelExercicio::~TmMDSelExercicio()
{
  if (mMDSelExercicio == this)
    mMDSelExercicio = nullptr;
}

void TmMDSelExercicio::CarregaExerciciosFilial()
{
  const int filial = ExerciciosCorrentes->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  TExercicioNatureza* lista = ExercicioNatureza();
  LookExercicios->Close();
  // The query is closed before its parameter changes, and it takes the key that ChaveFilial gives
  // for the branch, not the branch number itself.
  LookExercicios->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(lista->ChaveFilial(filial));
  LookExercicios->Open();
  ExerciciosCorrentes->FieldByName(QStringLiteral("IDEXERCICIOCORRENTE"))->SetAsInteger(lista->GetIdExercicio(filial));
}

void TmMDSelExercicio::ConfirmaExercicioCorrente()
{
  TField* ano = ExerciciosCorrentes->FieldByName(QStringLiteral("IDEXERCICIOCORRENTE"));
  if (ano->IsNull())
    throw Exception(QStringLiteral("Exercício fiscal não encontrado."));
  // The null check comes first, so a missing choice changes nothing. After the year is handed
  // over, the record is posted and a new one appended, leaving the dataset ready for the next
  // choice; OnNewRecord gives it branch 0 when years are not by branch.
  ExercicioNatureza()->CarregaExercicio(ano->AsInteger());
  ExerciciosCorrentes->Post();
  ExerciciosCorrentes->Append();
}
