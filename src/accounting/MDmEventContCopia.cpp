#include "MDmEventCont.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <memory>

namespace {

TField* EventContCopiaCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Inserts the row of Valores (column = value) into Tabela on Db; the column names are
// those of the table's own rows.
void EventContCopiaInsere(TDatabase* Db, const QString& Tabela, const QList<QPair<QString, QVariant>>& Valores)
{
  QStringList colunas, marcas;
  QVariantList valores;
  for (const auto& [c, v] : Valores) {
    colunas << c;
    marcas << QStringLiteral(":") + QString::number(marcas.size() + 1);
    valores << v;
  }
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO ") + Tabela + QStringLiteral(" (") + colunas.join(u',') +
                       QStringLiteral(") VALUES (") + marcas.join(u',') + QStringLiteral(")"),
                   valores);
}

QList<QPair<QString, QVariant>> EventContCopiaLinha(TDataSet* D)
{
  QList<QPair<QString, QVariant>> linha;
  for (TField* f : *D->Fields())
    if (f->FieldKind == fkData && !f->IsNull())
      linha << qMakePair(f->FieldName.toUpper(), f->Value());
  return linha;
}

void EventContCopiaPoe(QList<QPair<QString, QVariant>>& Linha, const QString& Coluna, const QVariant& Valor)
{
  for (auto& c : Linha)
    if (c.first == Coluna) {
      c.second = Valor;
      return;
    }
  Linha << qMakePair(Coluna, Valor);
}

void EventContCopiaTira(QList<QPair<QString, QVariant>>& Linha, const QString& Coluna)
{
  Linha.removeIf([&](const QPair<QString, QVariant>& c) { return c.first == Coluna; });
}

}  // namespace

void TdmEventCont::CopiaEventoPara(int ColigadaDestino, int NumEvento, bool Sobrepor, const QString& Nome)
{
  TDatabase* sessao = qEvc->Database();
  auto db = std::make_unique<TQXSDatabase>();
  db->DatabaseName = QStringLiteral("DBCopiaEvento");
  db->AliasName = sessao->AliasName;
  db->DriverName = sessao->DriverName;
  db->Params = sessao->Params;
  db->Open();
  const int origemColigada = EventContCopiaCampo(qEvc, "CODCOLIGADA")->AsInteger();
  const int origemCodigo = EventContCopiaCampo(qEvc, "CODEVENTO")->AsInteger();
  const QString aplic = EventContCopiaCampo(qEvc, "CODAPLIC")->AsString();
  const bool percentual = EventContCopiaCampo(qEvc, "USAPERCENTUAL")->AsInteger() == 1;
  auto fecha = [&] {
    if (db->InTransaction())
      db->Rollback();
    db->Close();
  };
  try {
    auto alvo = OpenSQLQueryDB(db.get(),
                               QStringLiteral("SELECT * FROM TEVENTOSCONT WHERE codcoligada = :1    AND numevento = :2 "
                                              "AND codaplic = :3"),
                               {ColigadaDestino, NumEvento, aplic});
    const bool existe = !alvo->IsEmpty();
    if (existe && !Sobrepor)
      throw Exception(QStringLiteral("Evento contábil %1 não pode ser copiado para a coligada %2 pois já existe um "
                                     "registro correspondente lá! \r Apague este registro na coligada destino e tente "
                                     "novamente!")
                          .arg(QString::number(EventContCopiaCampo(alvo.get(), "NUMEVENTO")->AsInteger()))
                          .arg(ColigadaDestino));
    const int codigoExistente = existe ? EventContCopiaCampo(alvo.get(), "CODEVENTO")->AsInteger() : 0;
    alvo.reset();
    int codigo = codigoExistente;
    try {
      // the code is drawn on the session's database, before the copy holds its lock
      if (!existe)
        codigo = ProximoCodEvento(ColigadaDestino);
      db->StartTransaction();
      const QVariantList chave = {ColigadaDestino, codigoExistente};
      if (existe) {
        // the target's journal default goes too: the copy writes the source's
        ExecSQLCommandDB(db.get(),
                         QStringLiteral("DELETE FROM TPEVENTCONTDIARIODEFAULT WHERE codcoligada = :codcoligada AND "
                                        "codevento = :codevento"),
                         chave);
        ExecSQLCommandDB(db.get(),
                         QStringLiteral(
                             "DELETE FROM titmevcger WHERE codcoligada = :codcoligada AND codevento = :codevento"),
                         chave);
        ExecSQLCommandDB(db.get(),
                         QStringLiteral(
                             "DELETE FROM titmevc    WHERE codcoligada = :codcoligada AND codevento = :codevento"),
                         chave);
      }
      auto cabecalho = EventContCopiaLinha(qEvc);
      EventContCopiaPoe(cabecalho, QStringLiteral("CODCOLIGADA"), ColigadaDestino);
      EventContCopiaPoe(cabecalho, QStringLiteral("CODEVENTO"), codigo);
      EventContCopiaPoe(cabecalho, QStringLiteral("NUMEVENTO"), NumEvento);
      EventContCopiaPoe(cabecalho, QStringLiteral("NOME"), Nome);
      if (existe) {
        QStringList sets;
        QVariantList valores;
        for (const auto& [c, v] : cabecalho)
          if (c != u"CODCOLIGADA" && c != u"CODEVENTO") {
            sets << c + QStringLiteral(" = :") + QString::number(valores.size() + 1);
            valores << v;
          }
        valores << ColigadaDestino << codigo;
        ExecSQLCommandDB(db.get(),
                         QStringLiteral("UPDATE TEVENTOSCONT SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE CODCOLIGADA = :") + QString::number(valores.size() - 1) +
                             QStringLiteral(" AND CODEVENTO = :") + QString::number(valores.size()),
                         valores);
      } else {
        EventContCopiaInsere(db.get(), QStringLiteral("TEVENTOSCONT"), cabecalho);
      }
      for (const auto& [tabela, colunaColigada] :
           {qMakePair(QStringLiteral("TITMEVC"), QStringLiteral("CODCOLCONTA")),
            qMakePair(QStringLiteral("TITMEVCGER"), QStringLiteral("CODCOLCONTAGER"))}) {
        auto origem =
            OpenSQLQueryDB(db.get(),
                           QStringLiteral("SELECT * FROM ") + tabela +
                               QStringLiteral(" WHERE codcoligada = :1 AND codevento = :2 ORDER BY 1, 2, 3, 4"),
                           {origemColigada, origemCodigo});
        QList<QList<QPair<QString, QVariant>>> linhas;
        for (; !origem->Eof(); origem->Next())
          linhas << EventContCopiaLinha(origem.get());
        origem.reset();
        for (auto& linha : linhas) {
          EventContCopiaPoe(linha, QStringLiteral("CODCOLIGADA"), ColigadaDestino);
          EventContCopiaPoe(linha, QStringLiteral("CODEVENTO"), codigo);
          for (const auto& c : linha)
            if (c.first == colunaColigada && c.second.toInt() != 0) {
              EventContCopiaPoe(linha, colunaColigada, ColigadaDestino);
              break;
            }
          if (percentual) {
            EventContCopiaTira(linha, QStringLiteral("APLICACAOFRM"));
            EventContCopiaTira(linha, QStringLiteral("CODFRM"));
          } else {
            EventContCopiaTira(linha, QStringLiteral("PERCENTUAL"));
          }
          EventContCopiaInsere(db.get(), tabela, linha);
        }
      }
      ExecSQLCommandDB(db.get(),
                       QStringLiteral("INSERT INTO TPEVENTCONTDIARIODEFAULT (CODCOLIGADA, CODEVENTO, ORIGDEFDIARIO, "
                                      "CODDIARIO) SELECT :1, :2, ORIGDEFDIARIO, CODDIARIO FROM "
                                      "TPEVENTCONTDIARIODEFAULT WHERE CODCOLIGADA = :3 AND CODEVENTO = :4"),
                       {ColigadaDestino, codigo, origemColigada, origemCodigo});
      db->Commit();
    } catch (const std::exception& E) {
      if (db->InTransaction())
        db->Rollback();
      const QString erro =
          dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message() : QString::fromUtf8(E.what());
      throw Exception(QStringLiteral("Erro ao copiar evento contábil: %1\r%2")
                          .arg(QString::number(EventContCopiaCampo(qEvc, "NUMEVENTO")->AsInteger()), erro));
    }
  } catch (...) {
    fecha();
    throw;
  }
  fecha();
}

void TdmEventCont::CopiaEvento(int NumEvento, const QString& Nome)
{
  if (!qEvc->Active() || EventContCopiaCampo(qEvc, "CODEVENTO")->IsNull())
    throw Exception(QStringLiteral("Evento contábil de origem inválido."));
  if (ExistsSQL(QStringLiteral("SELECT codevento FROM teventoscont  WHERE codcoligada = :codcoligada AND numevento = "
                               ":numevento AND  codaplic = :codaplic"),
                {CurrentCodColigada(), NumEvento, EventContCopiaCampo(qEvc, "CODAPLIC")->AsString()}))
    throw Exception(QStringLiteral("Já existe evento contábil cadastrado com este número."));
  CopiaEventoPara(CurrentCodColigada(), NumEvento, false, Nome);
  for (TQXSQuery* q : {qItmEvc, qDiarioDefault, qItmEvcGer})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
  FiltraItensGerados();
}

void TdmEventCont::CopiaParaColigada(int ColigadaOrigem, int ColigadaDestino, bool Sobrepor, bool Todos)
{
  if (ColigadaOrigem != CurrentCodColigada())
    throw Exception(QStringLiteral("Só poderão ser copiados registros da coligada corrente!"));
  auto umEvento = [&] {
    CopiaEventoPara(ColigadaDestino, EventContCopiaCampo(qEvc, "NUMEVENTO")->AsInteger(), Sobrepor,
                    EventContCopiaCampo(qEvc, "NOME")->AsString());
  };
  if (!Todos) {
    umEvento();
    return;
  }
  const TBookmark marca = qEvc->GetBookmark();
  qEvc->DisableControls();
  auto restaura = [&] {
    if (qEvc->BookmarkValid(marca))
      qEvc->GotoBookmark(marca);
    qEvc->EnableControls();
  };
  try {
    for (qEvc->First(); !qEvc->Eof(); qEvc->Next())
      umEvento();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}
